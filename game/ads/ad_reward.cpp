/*
 * Keeps one rewarded advertisement at hand: Request asks the SDK for it, OnLoad stores it and
 * hooks its full-screen events, and Show plays it. A close or a failure to show leads back to
 * Request, and a failed load is retried after a delay. requestId_ ties an answer from the SDK to
 * the request that asked for it.
 */
#include "game/ads/ad_reward.h"

namespace game {

namespace ads = engine::ads;

AdReward::~AdReward() {
    if (rewardedAd) rewardedAd->Destroy();
}

void AdReward::Show(std::function<void()> onreward_callback,
                    std::function<void(bool)> onclose_callback) {
    if (!IsLoaded() || !rewardedAd) return;
    OnRewardCallback = std::move(onreward_callback);
    OnCloseCallback = std::move(onclose_callback);
    rewardedAd->Show([this, alive = engine::Ref<AdReward>(this)](const ads::Reward&) {
        if (!alive) return;
        RewardedKeep = true;
        RewardedSubject.OnNext();
        if (OnRewardCallback) OnRewardCallback();
    });
}

void AdReward::Request() {
    Release();
    const std::uint64_t id = ++requestId_;
    ads::RewardedAd::Load(GetID(), {}, [this, id, alive = engine::Ref<AdReward>(this)](
                                           std::shared_ptr<ads::RewardedAd> ad,
                                           std::optional<ads::AdError> error) {
        // The id no longer matches once Release or a newer Request has raised it; the late
        // advertisement is destroyed here because the unit will not store it.
        if (!alive || id != requestId_) {
            if (ad) ad->Destroy();
            return;
        }
        OnLoad(std::move(ad), std::move(error));
    });
}

void AdReward::OnLoad(std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error) {
    if (!ad || error) {
        RetryAfter(23, 47);
        return;
    }
    rewardedAd = std::move(ad);
    rewardedAd->OnFullScreenOpened = [this] {
        PauseAudio(true);
        // Cleared at the opening, so a reward from an earlier showing is not reported by this
        // close.
        RewardedKeep = false;
        OpenedSubject.OnNext();
    };
    rewardedAd->OnFullScreenClosed = [this] {
        Loaded_.SetValue(false);
        NextFrame([this] {
            PauseAudio(false);
            const bool rewarded = RewardedKeep;
            ClosedSubject.OnNext(rewarded);
            // Moved out and called before Request, whose Release clears both callbacks.
            if (auto callback = std::move(OnCloseCallback)) callback(rewarded);
            OnCloseCallback = nullptr;
            Request();
        });
    };
    rewardedAd->OnFullScreenFailed = [this](const ads::AdError&) { Request(); };
    Loaded_.SetValue(true);
}

void AdReward::Release() {
    // Makes a load still in flight count as outdated when its answer arrives.
    ++requestId_;
    if (rewardedAd) {
        rewardedAd->OnFullScreenOpened = nullptr;
        rewardedAd->OnFullScreenClosed = nullptr;
        rewardedAd->OnFullScreenFailed = nullptr;
        rewardedAd->Destroy();
    }
    rewardedAd.reset();
    OnCloseCallback = nullptr;
    OnRewardCallback = nullptr;
    Loaded_.SetValue(false);
}

}  // namespace game

