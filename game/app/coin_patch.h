#pragma once
// Earlier builds had one coin counter, the total of all coins earned ("TotalCoin"); the album
// now spends a separate balance ("Coin"). A player who comes from such a build has a total but
// no balance entry: the balance starts at the total, once, so no earned coin is lost. It runs
// before the persistent bindings load (execution order Patch), because once the balance's
// binding has loaded, the entry exists.
//
// Scene data: "CoinKey" and "TotalCoinKey" (texts; "Coin" and "TotalCoin" by default).

#include <string>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class CoinPatch : public engine::Component {
    ENGINE_COMPONENT(CoinPatch)
  public:
    void Reflect(engine::Reflector& r) override;
    int ExecutionOrder() const override;

    // True when it copied the total into a missing balance and saved it.
    static bool Run(const std::string& coin_key, const std::string& total_key);

  protected:
    void Awake() override;

  private:
    std::string CoinKey_ = "Coin";
    std::string TotalCoinKey_ = "TotalCoin";
};

}  // namespace game
