#pragma once
// A stored int that grows by "AddValue" at each reward of "_AdReward", within its own Min and
// Max.

#include <cstdint>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/ad_reward_listener.h"
#include "game/binding/binding_int.h"

namespace game {

class BindingInt_FromAdReward : public AdRewardListener<BindingInt> {
    ENGINE_COMPONENT(BindingInt_FromAdReward)

  public:
    void Reflect(engine::Reflector& r) override;

    std::int32_t AddValue() const { return AddValue_; }
    void SetAddValue(std::int32_t value) { AddValue_ = value; }

  protected:
    void OnReward() override;

  private:
    std::int32_t AddValue_ = 0;
};

}  // namespace game
