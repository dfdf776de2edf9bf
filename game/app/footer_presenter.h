#pragma once
// The bar at the bottom of every screen: the navigation buttons to the album, ranking, report
// and settings screens, and the room for the banner. It follows the screen state (buttons on
// the title, menu and result screens, a thinner bar under overlays, out of view during play)
// and publishes its height for the screens that fit between header and footer.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/image.h"
#include "game/ads/ad_banner.h"
#include "game/app/scene.h"
#include "game/app/scene_enum.h"
#include "game/app/screen_frame.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/safe_area_script.h"
#include "rx/composite_disposable.h"
#include "rx/reactive_property.h"
#include "tween/ease.h"

namespace game {

class MenuPresenter;
class RankingPresenter;

class FooterPresenter : public ScreenFooter {
    ENGINE_COMPONENT(FooterPresenter)

  public:
    enum class State : int32_t { None = 0, Hide = 1, Navi = 2, Ad = 3 };

    void Reflect(engine::Reflector& r) override;

    // The published height (without the safe-area margin): the current value at once.
    rx::Observable<float> HeightAsObservable() const override { return Height_; }
    float Height() const { return Height_.Value(); }
    // The bar's height for a state, banner included; 0 for Hide and None.
    float GetHeight(State state) const;
    static State GetState(SceneEnum scene);
    void UpdateView(State state, bool skip_tween);
    void ShowAd() override { UpdateView(State::Ad, false); }

    float HeightBanner() const { return HeightBanner_; }
    State StateOld() const { return StateOld_; }
    rx::CompositeDisposable& Disposer() { return Disposer_; }

    // Wiring for scenes built in code.
    struct Parts {
        Scene* scene = nullptr;
        AdBanner* banner = nullptr;
        SafeAreaScript* safeArea = nullptr;
        engine::UiImage* shadow = nullptr;
        CanvasTransition* navigation = nullptr;
        ButtonBase* album = nullptr;
        ButtonBase* ranking = nullptr;
        ButtonBase* report = nullptr;
        ButtonBase* setting = nullptr;
        RankingPresenter* rankingScreen = nullptr;
        MenuPresenter* menu = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetHeights(float navi, float ad) {
        HeightNavi_ = navi;
        HeightAd_ = ad;
    }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ApplyScene();
    void OpenRanking();

    float HeightNavi_ = 300;
    float HeightAd_ = 0;
    tween::Ease EaseType_ = tween::Ease::OutQuad;
    float EaseTime_ = 0.5f;
    engine::Ref<Scene> Scene_;
    engine::Ref<AdBanner> AdBanner_;
    engine::Ref<SafeAreaScript> SafeArea_;
    engine::Ref<engine::UiImage> Shadow_;
    engine::Ref<CanvasTransition> NavigationTransition_;
    engine::Ref<ButtonBase> NaviAlbum_;
    engine::Ref<ButtonBase> NaviRanking_;
    engine::Ref<ButtonBase> NaviReport_;
    engine::Ref<ButtonBase> NaviSetting_;
    // Optional: the ranking screen is told which stage to open on before it is shown.
    engine::Ref<RankingPresenter> Ranking_;
    engine::Ref<MenuPresenter> Menu_;

    rx::CompositeDisposable Disposer_;
    rx::CompositeDisposable sceneDisposer_;
    float HeightBanner_ = 0;
    rx::ReactiveProperty<float> Height_{0};
    State StateOld_ = State::None;
};

}  // namespace game

template <>
struct engine::EnumNames<game::FooterPresenter::State> {
    static std::vector<std::string_view> Get() { return {"None", "Hide", "Navi", "Ad"}; }
};
