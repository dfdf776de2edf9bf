#include "game/binding/binding_int_from_ad_reward.h"

#include <algorithm>
#include <limits>

namespace game {

void BindingInt_FromAdReward::Reflect(engine::Reflector& r) {
    AdRewardListener::Reflect(r);
    r.Field("AddValue", AddValue_);
}

void BindingInt_FromAdReward::OnReward() {
    // Summed wide, so a counter without bounds stops at the int range instead of wrapping.
    const std::int64_t sum = std::int64_t{Value()} + AddValue_;
    SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

}  // namespace game
