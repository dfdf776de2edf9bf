/*
 * Maps the current screen to a row of settings and applies it to the top bar. Start applies it
 * once, then repeats it on every screen or safe-area change; UpdateScene picks the row,
 * SetPositionAndSize tweens the bar, and the buttons, logo and coin counter switch at once.
 * Nothing about the last look is stored apart from the rect itself. The subscriptions are not tied
 * to the node being active, which is how a bar deactivated for play comes back.
 */
#include "game/app/header_presenter.h"

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"
#include "game/album/photo_presenter.h"
#include "game/app/coin_presenter.h"
#include "game/app/scene.h"
#include "game/binding/setter_base.h"
#include "game/device/android_back_button.h"
#include "game/ui/button_base.h"
#include "game/ui/safe_area_script.h"
#include "game/util/tween_names.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

namespace {

// One row of the header's look per screen.
struct Look {
    bool high = false;
    bool hidden = false;  // out of view above, deactivated, height unchanged
    // Value handed to Logo_: 1 on the title, 0 elsewhere.
    int logo = 0;
    // On by default, so a row that should hide the counter has to say so, as Title does.
    bool coin = true;
    bool back = false;
    bool close = false;
    bool android = false;
    bool name = false;
};

// A row names just what differs from the defaults, in the order the fields are declared, as
// designated initialisers require. Result is therefore a low bar with the coin counter and no
// buttons.
Look LookOf(SceneEnum scene) {
    switch (scene) {
        case SceneEnum::Title: return {.high = true, .logo = 1, .coin = false, .android = true};
        case SceneEnum::Menu: return {.back = true, .android = true};
        case SceneEnum::Result: return {};
        case SceneEnum::Game:
        case SceneEnum::GameReset: return {.hidden = true};
        case SceneEnum::Album: return {.high = true, .close = true, .android = true, .name = true};
        case SceneEnum::Ranking:
        case SceneEnum::Report:
        case SceneEnum::Setting: return {.close = true, .android = true};
        // Launch gets the plain defaults; UpdateScene also uses it when there is no Scene_.
        case SceneEnum::Launch: break;
    }
    return {};
}

// Shared by the move and size tweens, so both can be completed through one key.
tween::TargetId TweenTarget(const engine::RectTransform& rect) {
    return static_cast<tween::TargetId>(rect.InstanceId());
}

}  // namespace

void HeaderPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("HeightLow", HeightLow_);
    r.Field("HeightHigh", HeightHigh_);
    r.Field("EaseType", EaseType_);
    r.Field("EaseTime", EaseTime_);
    r.Field("Scene", Scene_);
    r.Field("SafeArea", SafeArea_);
    r.Field("Photo", Photo_);
    r.Field("BackButton", BackButton_);
    r.Field("CloseButton", CloseButton_);
    r.Field("BackButtonAndroid", BackButtonAndroid_);
    r.Field("Coin", Coin_);
    r.Field("Logo", Logo_);
}

void HeaderPresenter::SetParts(const Parts& p) {
    Scene_ = p.scene;
    SafeArea_ = p.safeArea;
    Photo_ = p.photo;
    BackButton_ = p.back;
    CloseButton_ = p.close;
    BackButtonAndroid_ = p.android;
    Coin_ = p.coin;
    Logo_ = p.logo;
}

rx::Observable<rx::Unit> HeaderPresenter::OnTapBackButton() const {
    rx::Observable<rx::Unit> back = BackButton_ ? BackButton_->OnTap() : rx::Observable<rx::Unit>();
    rx::Observable<rx::Unit> key =
        BackButtonAndroid_ ? BackButtonAndroid_->OnTap() : rx::Observable<rx::Unit>();
    return rx::Merge(back, key);
}

// The device key feeds this stream and OnTapBackButton alike, so a subscriber should listen only
// while its own screen is shown; MenuPresenter drops its subscription on leaving.
rx::Observable<rx::Unit> HeaderPresenter::OnTapCloseButton() const {
    rx::Observable<rx::Unit> close =
        CloseButton_ ? CloseButton_->OnTap() : rx::Observable<rx::Unit>();
    rx::Observable<rx::Unit> key =
        BackButtonAndroid_ ? BackButtonAndroid_->OnTap() : rx::Observable<rx::Unit>();
    return rx::Merge(close, key);
}

void HeaderPresenter::SetAndroidButton(bool enable) {
    if (BackButtonAndroid_) BackButtonAndroid_->SetEnable(enable);
}

void HeaderPresenter::Start() {
    ResizePhoto();
    // OnChange does not replay the current screen, so the first look is applied by hand.
    UpdateScene();
    if (Scene_) Scene_->OnChange().Subscribe([this] { UpdateScene(); }).AddTo(disposer_);
    if (SafeArea_)
        SafeArea_->OnChange()
            .Subscribe([this] {
                // The top margin enters both the photo's size and the hidden position, so both are
                // worked out again.
                ResizePhoto();
                UpdateScene();
            })
            .AddTo(disposer_);
}

void HeaderPresenter::ResizePhoto() {
    // Uses the high height because Album, the screen with the photo's name, has the high bar: a
    // margin of 50 and HeightHigh_ 600 give 650.
    if (Photo_) Photo_->ResizePhoto((SafeArea_ ? SafeArea_->MarginTop() : 0.0f) + HeightHigh_);
}

void HeaderPresenter::UpdateScene() {
    const SceneEnum scene = Scene_ ? Scene_->Current() : SceneEnum::Launch;
    const Look look = LookOf(scene);
    engine::RectTransform* rect = GetRectTransform();
    const float current = rect ? rect->SizeDelta().y : 0.0f;
    const float margin = SafeArea_ ? SafeArea_->MarginTop() : 0.0f;
    // Just the title reached straight from Launch appears without a tween.
    const bool skip = scene == SceneEnum::Title && Scene_ && Scene_->Previous() == SceneEnum::Launch;
    if (look.hidden)
        SetPositionAndSize(current + margin, current, EaseTime_, EaseType_, false, skip);
    else
        SetPositionAndSize(0, GetHeight(look.high), EaseTime_, EaseType_, true, skip);
    if (Logo_) Logo_->Set(look.logo);
    if (Coin_) Coin_->SetActive(look.coin);
    if (BackButton_) BackButton_->GetNode()->SetActive(look.back);
    if (CloseButton_) CloseButton_->GetNode()->SetActive(look.close);
    // Off during play and on the result screen, so the device key gives no back or close there.
    SetAndroidButton(look.android);
    if (Photo_) Photo_->SetName(look.name);
}

void HeaderPresenter::SetPositionAndSize(float y, float height, float time, tween::Ease ease,
                                         bool active, bool skip_tween) {
    engine::RectTransform* rect = GetRectTransform();
    if (!rect) return;
    const tween::TargetId target = TweenTarget(*rect);
    // Must precede the activation below: completing a hide still under way runs its callback,
    // which deactivates the node. In the other order that callback would switch off a bar just
    // turned on.
    tween::Complete(target);
    if (active && !GetNode()->ActiveSelf()) GetNode()->SetActive(true);
    // x and width are fixed for the whole tween, so a change made to either meanwhile is
    // overwritten by the next step.
    const float x = rect->AnchoredPosition().x;
    const float width = rect->SizeDelta().x;
    auto move = tween::To<float>([rect] { return rect->AnchoredPosition().y; },
                                 [rect, x](const float& v) { rect->SetAnchoredPosition({x, v}); },
                                 y, time)
                    .SetEase(ease)
                    .SetTarget(target);
    // The callback may run much later, so it holds a Ref and checks it before use.
    engine::Ref<engine::Node> node = GetNode();
    auto size = tween::To<float>([rect] { return rect->SizeDelta().y; },
                                 [rect, width](const float& v) { rect->SetSizeDelta({width, v}); },
                                 height, time)
                    .SetEase(ease)
                    .SetTarget(target)
                    .OnComplete([node, active] {
                        // Deactivating waits for the end; doing it at the start would cut the
                        // slide out of view short.
                        if (!active && node) node->SetActive(false);
                    });
    // The move is completed first, so the position is final before the size callback can
    // deactivate the node.
    if (skip_tween) {
        move.Complete();
        size.Complete();
    }
}

}  // namespace game
