#pragma once
// The banner unit: a banner view of the SDK at a screen position, shown or hidden on demand,
// with its size in canvas units for the footer to leave room.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/platform/ads_sdk.h"
#include "game/ads/ad_unit_base.h"

namespace game {

enum class AdBannerSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, AdaptiveBanner = 4 };

class AdBanner : public AdUnitBase {
    ENGINE_COMPONENT(AdBanner)

  public:
    AdBanner();
    ~AdBanner() override;
    void Reflect(engine::Reflector& r) override;

    AdBannerSize Size() const { return Size_; }
    void SetSize(AdBannerSize size) { Size_ = size; }
    engine::ads::AdPosition Position() const { return Position_; }
    void SetPosition(engine::ads::AdPosition position) { Position_ = position; }
    void SetEditorParent(engine::RectTransform* rect) { EditorParent_ = rect; }

    void Show(float delay_sec = 0) { SetShowState(true, delay_sec); }
    void Hide(float delay_sec = 0) { SetShowState(false, delay_sec); }
    void SetShowState(bool show_state) { SetShowState(show_state, 0); }
    void SetShowState(bool show_state, float delay_sec);

    bool ShowState() const { return ShowState_.Value(); }
    rx::ReadOnlyReactiveProperty<engine::Vector2> ViewSize() const { return ViewSize_.AsReadOnly(); }
    // The size while shown, zero while hidden.
    rx::Observable<engine::Vector2> ViewSizeHideIsZero() const;

    // The SDK's view, null until requested.
    const std::shared_ptr<engine::ads::BannerView>& View() const { return bannerView; }
    // The SDK size for a banner size at the current screen width.
    static engine::ads::AdSize SdkSize(AdBannerSize size);

  protected:
    void Request() override;
    void Release() override;
    void OnDisabled() override;

  private:
    void UpdateSize();
    void UpdateView();

    AdBannerSize Size_ = AdBannerSize::AdaptiveBanner;
    engine::ads::AdPosition Position_ = engine::ads::AdPosition::Bottom;
    engine::Ref<engine::RectTransform> EditorParent_;
    rx::ReactiveProperty<engine::Vector2> ViewSize_{engine::Vector2{0, 0}};
    rx::ReactiveProperty<bool> ShowState_{false};
    std::shared_ptr<engine::ads::BannerView> bannerView;
    rx::Disposable pendingShowState_;  // the delayed show or hide not yet applied
    bool show_flag_editor = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::AdBannerSize> {
    static std::vector<std::string_view> Get() {
        return {"Banner", "MediumRectangle", "IABBanner", "Leaderboard", "AdaptiveBanner"};
    }
};
template <>
struct engine::EnumNames<engine::ads::AdPosition> {
    static std::vector<std::string_view> Get() {
        return {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
    }
};
