#pragma once
// A stored date-time that becomes "now + Offset" (UTC, saturating) at each reward of
// "_AdReward": the end of a reward window. A persistent binding on the same node keeps it
// across restarts.

#include <cstdint>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/ad_reward_listener.h"
#include "game/binding/binding_date_time.h"

namespace game {

class BindingDateTime_FromAdReward : public AdRewardListener<BindingDateTime> {
    ENGINE_COMPONENT(BindingDateTime_FromAdReward)

  public:
    void Reflect(engine::Reflector& r) override;

    std::int64_t Offset() const { return Offset_; }
    void SetOffset(std::int64_t ticks) { Offset_ = ticks; }

  protected:
    void OnReward() override;

  private:
    std::int64_t Offset_ = 0;
};

}  // namespace game
