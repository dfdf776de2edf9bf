/*
 * Runs one banner view through its life: requesting it, measuring it in canvas units and switching
 * its visibility. Request replaces the old view and installs callbacks on the new one; a load
 * publishes size, visibility and then Loaded_, while a failure schedules a retry. Show and hide
 * requests go through ShowState_, which UpdateView applies to whichever view exists, so they may
 * arrive before there is one.
 */
#include "game/ads/ad_banner.h"

#include "engine/platform/screen.h"
#include "game/ads/ad_extension.h"
#include "game/util/reflect_property.h"
#include "rx/time_streams.h"

namespace game {

namespace ads = engine::ads;

AdBanner::AdBanner() = default;
AdBanner::~AdBanner() {
    // A base destructor can no longer reach this class's Release through a virtual call, so the
    // view is destroyed here.
    if (bannerView) bannerView->Destroy();
}

void AdBanner::Reflect(engine::Reflector& r) {
    AdUnitBase::Reflect(r);
    r.Field("Size", Size_);
    r.Field("Position", Position_);
    r.Field("EditorParent", EditorParent_);
    ReflectProperty(r, "_ShowState", ShowState_);
}

ads::AdSize AdBanner::SdkSize(AdBannerSize size) {
    switch (size) {
        case AdBannerSize::Banner: return ads::AdSize::Banner();
        case AdBannerSize::MediumRectangle: return ads::AdSize::MediumRectangle();
        case AdBannerSize::IABBanner: return ads::AdSize::IABBanner();
        case AdBannerSize::Leaderboard: return ads::AdSize::Leaderboard();
        case AdBannerSize::AdaptiveBanner: break;
    }
    // Reached by AdaptiveBanner and by values outside the enum. The width is truncated to whole
    // dp: 1080 pixels at density 2.5 give 432.
    const float density = ads::AdsSdk::Settings().density;
    const int widthDp = static_cast<int>(static_cast<float>(engine::Screen::Width()) / density);
    return ads::AdSize::AnchoredAdaptive(widthDp);
}

void AdBanner::SetShowState(bool show_state, float delay_sec) {
    // The latest request wins: a hide right after a delayed show (a resume soon after a pause)
    // must not be undone when the show's delay ends.
    pendingShowState_.Dispose();
    pendingShowState_ = {};
    if (delay_sec <= 0) {
        ShowState_.SetValue(show_state);
        UpdateView();
        return;
    }
    // Nothing changes until the timer fires: ShowState() keeps reporting the old value during the
    // delay.
    pendingShowState_ = rx::Timer(delay_sec)
                            .Subscribe([this, show_state] {
                                ShowState_.SetValue(show_state);
                                UpdateView();
                            })
                            .AddTo(Disposer);
}

rx::Observable<engine::Vector2> AdBanner::ViewSizeHideIsZero() const {
    // Emits again when either input changes, so a layout bound to it reacts to a new size as well
    // as to hiding.
    return ViewSize_.AsReadOnly().CombineLatest(
        ShowState_.AsReadOnly(), [](const engine::Vector2& size, bool shown) {
            return shown ? size : engine::Vector2{0, 0};
        });
}

void AdBanner::Request() {
    Release();
    bannerView = ads::BannerView::Create(GetID(), SdkSize(Size_), Position_);
    bannerView->OnBannerAdLoaded = [this] {
        UpdateSize();
        UpdateView();
        Loaded_.SetValue(true);
    };
    bannerView->OnBannerAdLoadFailed = [this](const ads::AdError&) { RetryAfter(7, 23); };
    bannerView->LoadAd({});
    UpdateSize();
    UpdateView();
}

void AdBanner::UpdateSize() {
    if (!bannerView) {
        ViewSize_.SetValue({0, 0});
        return;
    }
    ViewSize_.SetValue(AdExtension::ConvertPixelToRectTransform(
        {bannerView->GetWidthInPixels(), bannerView->GetHeightInPixels()}, EditorParent_.Get()));
}

void AdBanner::UpdateView() {
    if (ShowState_.Value()) {
        if (!show_flag_editor) {
            if (bannerView) bannerView->Show();
            show_flag_editor = true;
        }
    } else {
        if (bannerView) bannerView->Hide();
        show_flag_editor = false;
    }
}

void AdBanner::Release() {
    if (bannerView) {
        // The callbacks capture a bare this, so they are detached before the view is destroyed;
        // others may still hold the view through View().
        bannerView->OnBannerAdLoaded = nullptr;
        bannerView->OnBannerAdLoadFailed = nullptr;
        bannerView->Destroy();
    }
    bannerView.reset();
    Loaded_.SetValue(false);
}

void AdBanner::OnDisabled() {
    // Release leaves the size alone, so it is zeroed here to give the reserved room back while the
    // unit is disabled.
    ViewSize_.SetValue({0, 0});
    AdUnitBase::OnDisabled();
}

}  // namespace game

