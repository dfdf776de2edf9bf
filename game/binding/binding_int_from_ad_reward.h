#pragma once
// A stored int that grows by "AddValue" each time the rewarded ad "_AdReward" grants its
// reward, within its own Min and Max. It listens only while enabled.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/ads/ad_reward.h"
#include "game/binding/binding_int.h"
#include "rx/composite_disposable.h"

namespace game {

class BindingInt_FromAdReward : public BindingInt {
    ENGINE_COMPONENT(BindingInt_FromAdReward)

  public:
    void Reflect(engine::Reflector& r) override;

    game::AdReward* AdReward() const { return AdReward_.Get(); }
    void SetAdReward(game::AdReward* unit) { AdReward_ = unit; }
    std::int32_t AddValue() const { return AddValue_; }
    void SetAddValue(std::int32_t value) { AddValue_ = value; }

  protected:
    void OnEnable() override;
    void OnDisable() override { Disposer.Clear(); }
    void OnDestroy() override { Disposer.Dispose(); }

  private:
    engine::Ref<game::AdReward> AdReward_;
    std::int32_t AddValue_ = 0;
    rx::CompositeDisposable Disposer;
};

}  // namespace game
