/*
 * Restarts the window from the current time at each reward; the old value is not read, so rewards
 * don't add up.
 */
#include "game/binding/binding_date_time_from_ad_reward.h"

#include "engine/core/time_span.h"

namespace game {

void BindingDateTime_FromAdReward::Reflect(engine::Reflector& r) {
    AdRewardListener::Reflect(r);
    r.Field("Offset", Offset_);
}

void BindingDateTime_FromAdReward::OnReward() {
    SetNow(engine::TimeSpan(Offset_), false);
}

}  // namespace game
