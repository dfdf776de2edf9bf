#pragma once
// The interstitial unit: loads a full-screen ad, shows it on demand and reports its opening and
// closing; the game's audio pauses while it is open.

#include <functional>
#include <memory>

#include "engine/platform/ads_sdk.h"
#include "game/ads/ad_unit_base.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace game {

class AdInterstitial : public AdUnitBase {
    ENGINE_COMPONENT(AdInterstitial)

  public:
    ~AdInterstitial() override;

    rx::Observable<rx::Unit> OnLoaded() const;
    rx::Observable<rx::Unit> OnOpened() const { return OpenedSubject.AsObservable(); }
    rx::Observable<rx::Unit> OnClosed() const { return ClosedSubject.AsObservable(); }

    void Show(std::function<void()> onclose_callback = nullptr, bool always_callback = false);

    const std::shared_ptr<engine::ads::InterstitialAd>& Ad() const { return interstitial; }

  protected:
    void Request() override;
    void Release() override;

  private:
    void OnLoad(std::shared_ptr<engine::ads::InterstitialAd> ad,
                std::optional<engine::ads::AdError> error);

    std::shared_ptr<engine::ads::InterstitialAd> interstitial;
    rx::Subject<rx::Unit> OpenedSubject;
    rx::Subject<rx::Unit> ClosedSubject;
    std::function<void()> OnCloseCallback;
    // Tells a load answer for a released request from the current one.
    std::uint64_t requestId_ = 0;
};

}  // namespace game
