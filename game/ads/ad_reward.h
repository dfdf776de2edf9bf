#pragma once
// The rewarded unit: like the interstitial, and the player earns a reward by watching it to
// the end. The close reports whether the reward was earned during that showing.

#include <functional>
#include <memory>

#include "engine/platform/ads_sdk.h"
#include "game/ads/ad_unit_base.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace game {

class AdReward : public AdUnitBase {
    ENGINE_COMPONENT(AdReward)

  public:
    ~AdReward() override;

    rx::Observable<rx::Unit> OnOpened() const { return OpenedSubject.AsObservable(); }
    rx::Observable<bool> OnClosed() const { return ClosedSubject.AsObservable(); }
    rx::Observable<rx::Unit> OnRewarded() const { return RewardedSubject.AsObservable(); }

    void Show(std::function<void()> onreward_callback = nullptr,
              std::function<void(bool)> onclose_callback = nullptr);

    const std::shared_ptr<engine::ads::RewardedAd>& Ad() const { return rewardedAd; }

  protected:
    void Request() override;
    void Release() override;

  private:
    void OnLoad(std::shared_ptr<engine::ads::RewardedAd> ad,
                std::optional<engine::ads::AdError> error);

    std::shared_ptr<engine::ads::RewardedAd> rewardedAd;
    rx::Subject<rx::Unit> OpenedSubject;
    rx::Subject<bool> ClosedSubject;
    rx::Subject<rx::Unit> RewardedSubject;
    std::function<void(bool)> OnCloseCallback;
    std::function<void()> OnRewardCallback;
    bool RewardedKeep = false;
    std::uint64_t requestId_ = 0;
};

}  // namespace game
