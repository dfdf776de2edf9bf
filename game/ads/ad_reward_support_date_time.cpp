/*
 * Writes the end of a reward window when an advertisement pays out, then compares that end with
 * the clock in Update and sets the target lists to match. OnEnable subscribes to the reward;
 * OnDisable drops the subscription and puts the targets back to the unrewarded state.
 */
#include "game/ads/ad_reward_support_date_time.h"

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/scene/reflect.h"
#include "game/ads/ad_reward.h"
#include "game/binding/binding_date_time.h"

namespace game {

void AdRewardSupport_DateTime::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("_AdReward", AdReward_);
    r.Field("_BindingDateTime", BindingDateTime_);
    r.Field("_ValidTime", ValidTime_);
    r.Field("TargetsEnable", TargetsEnable_);
    r.Field("TargetsDisable", TargetsDisable_);
    r.Field("TargetsActive", TargetsActive_);
    r.Field("TargetsInactive", TargetsInactive_);
}

engine::DateTime AdRewardSupport_DateTime::ValidEndTime() const {
    return BindingDateTime_ ? BindingDateTime_->Value() : engine::DateTime();
}

void AdRewardSupport_DateTime::OnEnable() {
    if (!AdReward_ || !BindingDateTime_) return;
    AdReward_->OnRewarded()
        .Subscribe([this] {
            if (BindingDateTime_)
                BindingDateTime_->SetValue(engine::Clock::UtcNow().AddSaturating(RewardValidTime()));
        })
        .AddTo(Disposer_);
}

void AdRewardSupport_DateTime::Update() {
    if (!AdReward_ || !BindingDateTime_) return;
    const engine::DateTime now = engine::Clock::UtcNow();
    const std::int64_t end = BindingDateTime_->Value().Ticks();
    // A reward given now would end one window from now, so that is the latest end accepted: with a
    // one-hour window at 12:00, 13:00 is kept and 13:30 is cleared.
    if (end > now.AddSaturating(RewardValidTime()).Ticks()) {
        BindingDateTime_->SetValue(engine::DateTime(0, engine::DateTimeKind::Utc));
        Rewarded_.SetValue(false);
    }
    // Reads the binding again, because the block above may have just zeroed it.
    if (now.Ticks() < BindingDateTime_->Value().Ticks()) Rewarded_.SetValue(true);
    UpdateTarget(Rewarded_.Value());
}

void AdRewardSupport_DateTime::OnDisable() {
    Disposer_.Clear();
    // Rewarded_ keeps its value, so the first Update after enabling again restores the targets.
    UpdateTarget(false);
}

void AdRewardSupport_DateTime::UpdateTarget(bool value) {
    for (const auto& c : TargetsEnable_)
        if (c && c->Enabled() != value) c->SetEnabled(value);
    for (const auto& c : TargetsDisable_)
        if (c && c->Enabled() == value) c->SetEnabled(!value);
    for (const auto& n : TargetsActive_)
        if (n && n->ActiveSelf() != value) n->SetActive(value);
    for (const auto& n : TargetsInactive_)
        if (n && n->ActiveSelf() == value) n->SetActive(!value);
}

}  // namespace game
