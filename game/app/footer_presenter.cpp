/*
 * Slides and resizes the bar at the bottom to suit the current screen. Start follows the screen
 * state and OnEnable follows the banner size, the safe area and the button taps; the first three
 * end in UpdateView, which moves the rect, switches the buttons and publishes the height. Screen
 * and banner changes derive the state afresh through ApplyScene, while a safe-area change repeats
 * StateOld_. The screen subscription has its own disposer, so it outlives OnDisable.
 */
#include "game/app/footer_presenter.h"

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"
#include "game/app/menu_presenter.h"
#include "game/records/ranking_presenter.h"
#include "game/util/tween_names.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

namespace {

// One key for both tweens of a bar, so a single Complete call addresses the move and the resize
// together.
tween::TargetId TweenTarget(const engine::RectTransform& rect) {
    return static_cast<tween::TargetId>(rect.InstanceId());
}

}  // namespace

// HeightBanner_, Height_ and StateOld_ are left out because they are worked out at run time.
void FooterPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("HeightNavi", HeightNavi_);
    r.Field("HeightAd", HeightAd_);
    r.Field("EaseType", EaseType_);
    r.Field("EaseTime", EaseTime_);
    r.Field("Scene", Scene_);
    r.Field("AdBanner", AdBanner_);
    r.Field("SafeArea", SafeArea_);
    r.Field("Shadow", Shadow_);
    r.Field("NavigationTransition", NavigationTransition_);
    r.Field("NaviAlbum", NaviAlbum_);
    r.Field("NaviRanking", NaviRanking_);
    r.Field("NaviReport", NaviReport_);
    r.Field("NaviSetting", NaviSetting_);
    r.Field("Ranking", Ranking_);
    r.Field("Menu", Menu_);
}

// Stores references and subscribes to nothing. Start and OnEnable read them, so a Scene_ set after
// Start is not followed, and other parts wait for the next OnEnable.
void FooterPresenter::SetParts(const Parts& p) {
    Scene_ = p.scene;
    AdBanner_ = p.banner;
    SafeArea_ = p.safeArea;
    Shadow_ = p.shadow;
    NavigationTransition_ = p.navigation;
    NaviAlbum_ = p.album;
    NaviRanking_ = p.ranking;
    NaviReport_ = p.report;
    NaviSetting_ = p.setting;
    Ranking_ = p.rankingScreen;
    Menu_ = p.menu;
}

// None, for Launch and GameReset, makes UpdateView return at once: going from Game to GameReset
// leaves the bar hidden.
FooterPresenter::State FooterPresenter::GetState(SceneEnum scene) {
    switch (scene) {
        case SceneEnum::Title:
        case SceneEnum::Menu:
        case SceneEnum::Result: return State::Navi;
        case SceneEnum::Game: return State::Hide;
        case SceneEnum::Album:
        case SceneEnum::Ranking:
        case SceneEnum::Report:
        case SceneEnum::Setting: return State::Ad;
        case SceneEnum::Launch:
        case SceneEnum::GameReset: break;
    }
    return State::None;
}

float FooterPresenter::GetHeight(State state) const {
    switch (state) {
        // With HeightNavi_ 300, HeightAd_ 0 and a banner of 100, Navi gives 400 and Ad gives 100.
        case State::Navi: return HeightNavi_ + HeightBanner_;
        case State::Ad: return HeightAd_ + HeightBanner_;
        case State::None:
        case State::Hide: break;
    }
    return 0;
}

void FooterPresenter::Start() {
    // The current screen at once: the scene may already have left Launch before this frame.
    if (Scene_)
        Scene_->CurrentAsObservable()
            .Subscribe([this](SceneEnum) { ApplyScene(); })
            .AddTo(sceneDisposer_);
}

void FooterPresenter::ApplyScene() {
    if (!Scene_) return;
    // The first screen after Launch appears in place, without a slide.
    UpdateView(GetState(Scene_->Current()), Scene_->Previous() == SceneEnum::Launch);
}

void FooterPresenter::OnEnable() {
    if (AdBanner_)
        AdBanner_->ViewSize()
            .Subscribe([this](const engine::Vector2& size) {
                // Stored before ApplyScene, because GetHeight reads it there.
                HeightBanner_ = size.y;
                ApplyScene();
            })
            .AddTo(Disposer_);
    // Runs once on subscribing, to catch a margin that changed while disabled, then on each
    // change. On the first enable StateOld_ may still be None, and UpdateView then does nothing.
    if (SafeArea_)
        rx::Merge(rx::Return(rx::Unit{}), SafeArea_->OnChange())
            .Subscribe([this] { UpdateView(StateOld_, false); })
            .AddTo(Disposer_);
    auto to = [this](ButtonBase* button, SceneEnum scene) {
        if (!button) return;
        button->OnTap()
            .Subscribe([this, scene] {
                // Must come before Set: OpenRanking checks whether the current screen is still
                // Result.
                if (scene == SceneEnum::Ranking) OpenRanking();
                if (Scene_) Scene_->Set(scene);
            })
            .AddTo(Disposer_);
    };
    to(NaviAlbum_.Get(), SceneEnum::Album);
    to(NaviRanking_.Get(), SceneEnum::Ranking);
    to(NaviReport_.Get(), SceneEnum::Report);
    to(NaviSetting_.Get(), SceneEnum::Setting);
}

void FooterPresenter::OnDisable() { Disposer_.Clear(); }

void FooterPresenter::OpenRanking() {
    if (!Ranking_) return;
    // From the result screen the ranking opens on the stage just played.
    const bool fromResult = Scene_ && Scene_->Current() == SceneEnum::Result;
    Ranking_->SetInitialStage(fromResult && Menu_ ? Menu_->SelectedStage() : nullptr);
}

void FooterPresenter::UpdateView(State state, bool skip_tween) {
    // Leaves the rect, the published height and StateOld_ as they were.
    if (state == State::None) return;
    engine::RectTransform* rect = GetRectTransform();
    const float margin = SafeArea_ ? SafeArea_->MarginBottom() : 0.0f;
    float y = 0;
    float height = rect ? rect->SizeDelta().y : 0.0f;
    if (state == State::Hide) {
        const float shadow = Shadow_ && Shadow_->GetRectTransform() ? Shadow_->GetRectTransform()->GetRect().height : 0.0f;
        // A bar 450 high with a margin of 50 and a shadow of 20 goes to y -520, so the shadow
        // leaves the view too.
        y = -height - margin - shadow;
    } else {
        // The margin lowers the bar and is added to its height: with 400 from GetHeight and a
        // margin of 50, y is -50 and the height 450.
        y = -margin;
        height = GetHeight(state) + margin;
    }
    if (rect) {
        const tween::TargetId target = TweenTarget(*rect);
        // Earlier tweens end before x and width are read, so two pairs never write the same rect.
        tween::Complete(target);
        const float x = rect->AnchoredPosition().x;
        const float width = rect->SizeDelta().x;
        auto move = tween::To<float>([rect] { return rect->AnchoredPosition().y; },
                                     [rect, x](const float& v) { rect->SetAnchoredPosition({x, v}); },
                                     y, EaseTime_)
                        .SetEase(EaseType_)
                        .SetTarget(target);
        auto size = tween::To<float>([rect] { return rect->SizeDelta().y; },
                                     [rect, width](const float& v) { rect->SetSizeDelta({width, v}); },
                                     height, EaseTime_)
                        .SetEase(EaseType_)
                        .SetTarget(target);
        if (skip_tween) {
            move.Complete();
            size.Complete();
        }
    }
    if (NavigationTransition_) NavigationTransition_->SetState(state == State::Navi, skip_tween);
    // Observers get the target height at once, while the rect may still be moving. The safe-area
    // margin is not in it.
    Height_.SetValue(GetHeight(state));
    StateOld_ = state;
}

}  // namespace game
