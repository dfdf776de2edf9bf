#include "game/binding/binding_date_time_from_ad_reward.h"

#include "engine/core/time_span.h"

namespace game {

void BindingDateTime_FromAdReward::Reflect(engine::Reflector& r) {
    BindingDateTime::Reflect(r);
    r.Field("_AdReward", AdReward_);
    r.Field("Offset", Offset_);
}

void BindingDateTime_FromAdReward::OnEnable() {
    if (!AdReward_) return;
    Disposer.Add(
        AdReward_->OnRewarded().Subscribe([this] { SetNow(engine::TimeSpan(Offset_), false); }));
}

}  // namespace game
