/*
 * Runs the settings overlay with three groups of subscriptions that end at different times.
 * Initialize listens to scene changes and shows or hides the screen; that link is kept in screen_
 * and survives disabling. OnEnable wires the close button and the screen's own buttons into
 * Disposer_, and OnDisable drops them along with whatever the remove-ad flow put in DisposerAd_.
 * Closing never hides the screen directly: it sets the scene, and the resulting change reaches the
 * handler from Initialize.
 */
#include "game/app/setting_presenter.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/scene/reflect.h"
#include "game/ads/ad_reward.h"
#include "game/app/app.h"
#include "game/app/remove_ad_flow.h"
#include "game/app/scene.h"
#include "game/app/screen_frame.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/dialog_presenter.h"

namespace game {

void SettingPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("App", App_);
    r.Field("Scene", Scene_);
    r.Field("Header", Header_);
    r.Field("LicenceView", LicenceView_);
    r.Field("RemoveAdDialog", RemoveAdDialog_);
    r.Field("AdReward", AdReward_);
    r.Field("Transition", Transition_);
    r.Field("MoreApps", MoreApps_);
    r.Field("Twitter", Twitter_);
    r.Field("Review", Review_);
    r.Field("RemoveAd", RemoveAd_);
    r.Field("License", License_);
}

void SettingPresenter::SetParts(const Parts& p) {
    App_ = p.app;
    Scene_ = p.scene;
    Header_ = p.header;
    LicenceView_ = p.licenceView;
    RemoveAdDialog_ = p.removeAdDialog;
    AdReward_ = p.adReward;
    Transition_ = p.transition;
    MoreApps_ = p.moreApps;
    Twitter_ = p.twitter;
    Review_ = p.review;
    RemoveAd_ = p.removeAd;
    License_ = p.license;
}

void SettingPresenter::Initialize() {
    if (!Scene_) return;
    // Call this once: a second call would add a second handler to screen_, which OnDisable does
    // not clear.
    Scene_->OnChange()
        .Subscribe([this](SceneEnum scene) {
            if (scene == SceneEnum::Setting) {
                if (!Transition_) return;
                // The offset is the negated low header height: a height of 100 gives -100, and no
                // header gives 0.
                Transition_->ShowFromBottom(Header_ ? -Header_->HeightLow() : 0.0f);
            } else if (Scene_->Previous() == SceneEnum::Setting) {
                // Reached only by the change that leaves Setting; a change from Menu to Game, for
                // example, touches neither the transition nor the advertisement.
                if (Transition_) Transition_->Hide();
                // No advertisement is kept loading outside this screen.
                if (AdReward_) AdReward_->SetEnabled(false);
            }
        })
        .AddTo(screen_);
}

void SettingPresenter::OnEnable() {
    if (Header_)
        Header_->OnTapCloseButton()
            .Subscribe([this] {
                // Opened from Menu, a close sets Menu again. Without the check on the current
                // screen, a close tapped elsewhere would send that screen back too.
                if (Scene_ && Scene_->Current() == SceneEnum::Setting) Scene_->Set(Scene_->Previous());
            })
            .AddTo(Disposer_);
    // A button that is not wired is skipped, so a scene may leave some out.
    auto on_tap = [this](engine::Ref<ButtonBase>& button, std::function<void()> action) {
        if (button) button->OnTap().Subscribe(std::move(action)).AddTo(Disposer_);
    };
    on_tap(MoreApps_, [this] {
        if (App_) App_->OpenMoreApps();
    });
    on_tap(Twitter_, [this] {
        if (App_) App_->OpenTwitter();
    });
    on_tap(Review_, [this] {
        if (App_) App_->OpenAppStore();
    });
    on_tap(RemoveAd_, [this] { RemoveAd(); });
    on_tap(License_, [this] {
        if (LicenceView_) LicenceView_->SetActive(true);
    });
}

void SettingPresenter::OnDisable() {
    Disposer_.Clear();
    DisposerAd_.Clear();
}

// The flow has its own disposer, so its subscriptions can be cleared without unwiring the buttons.
void SettingPresenter::RemoveAd() { RunRemoveAdFlow(AdReward_.Get(), RemoveAdDialog_.Get(), DisposerAd_); }

}  // namespace game
