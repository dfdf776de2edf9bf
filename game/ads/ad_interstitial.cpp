/*
 * Keeps one full-screen ad ready and cycles it: Request loads, OnLoad stores the ad and hooks its
 * events, Show presents it, and closing requests the next. Loaded_ tells whether an ad can be
 * shown, and requestId_ makes answers to superseded loads harmless.
 */
#include "game/ads/ad_interstitial.h"


namespace game {

namespace ads = engine::ads;

AdInterstitial::~AdInterstitial() {
    if (interstitial) interstitial->Destroy();
}

rx::Observable<rx::Unit> AdInterstitial::OnLoaded() const {
    return Loaded_.AsReadOnly().Where([](bool loaded) { return loaded; }).Select([](bool) {
        return rx::Unit{};
    });
}

// Without a loaded ad, always_callback makes the call act as if an ad had closed at once: OnClosed
// fires and the callback runs before Show returns.
void AdInterstitial::Show(std::function<void()> onclose_callback, bool always_callback) {
    if (IsLoaded() && interstitial) {
        OnCloseCallback = std::move(onclose_callback);
        interstitial->Show();
        return;
    }
    if (!always_callback) return;
    ClosedSubject.OnNext();
    if (onclose_callback) onclose_callback();
}

void AdInterstitial::Request() {
    Release();
    const std::uint64_t id = ++requestId_;
    ads::InterstitialAd::Load(GetID(), {}, [this, id, alive = engine::Ref<AdInterstitial>(this)](
                                                 std::shared_ptr<ads::InterstitialAd> ad,
                                                 std::optional<ads::AdError> error) {
        // alive is tested first because requestId_ may be read only while the component exists. A
        // late ad has no owner, so it is destroyed here.
        if (!alive || id != requestId_) {
            if (ad) ad->Destroy();
            return;
        }
        OnLoad(std::move(ad), std::move(error));
    });
}

void AdInterstitial::OnLoad(std::shared_ptr<ads::InterstitialAd> ad,
                            std::optional<ads::AdError> error) {
    if (!ad || error) {
        RetryAfter(23, 47);
        return;
    }
    interstitial = std::move(ad);
    interstitial->OnFullScreenOpened = [this] {
        PauseAudio(true);
        OpenedSubject.OnNext();
    };
    interstitial->OnFullScreenClosed = [this] {
        // Cleared at once, so a Show during the frame before the next step does not present the
        // used ad again.
        Loaded_.SetValue(false);
        // A frame later, so that the screens change after the SDK has returned control.
        NextFrame([this] {
            PauseAudio(false);
            ClosedSubject.OnNext();
            // Moving it to a local keeps the function alive while it runs, even if the call resets
            // the member.
            if (auto callback = std::move(OnCloseCallback)) callback();
            OnCloseCallback = nullptr;
            // Comes last because Request goes through Release, which discards OnCloseCallback.
            Request();
        });
    };
    interstitial->OnFullScreenFailed = [this](const ads::AdError&) { Request(); };
    Loaded_.SetValue(true);
}

void AdInterstitial::Release() {
    // Outdates a load still in flight, even when no new request follows.
    ++requestId_;
    if (interstitial) {
        interstitial->OnFullScreenOpened = nullptr;
        interstitial->OnFullScreenClosed = nullptr;
        interstitial->OnFullScreenFailed = nullptr;
        interstitial->Destroy();
    }
    interstitial.reset();
    OnCloseCallback = nullptr;
    Loaded_.SetValue(false);
}

}  // namespace game

