/*
 * Moves the title screen in and out as the scene changes and turns its taps into scene changes,
 * links or the remove-ad flow. Initialize sets up the scene handler, which OnDisable does not end,
 * while button and back key subscriptions last from enable to disable. Play only sets the scene to
 * Menu; the handler then sees Title as the previous screen and hides it.
 */
#include "game/app/title_presenter.h"

#include "engine/platform/application.h"
#include "engine/scene/reflect.h"
#include "game/ads/ad_extension.h"
#include "game/app/remove_ad_flow.h"
#include "rx/time_streams.h"

namespace game {

void TitlePresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("App", App_);
    r.Field("Scene", Scene_);
    r.Field("Header", Header_);
    r.Field("Transition", Transition_);
    r.Field("Play", Play_);
    r.Field("MoreApps", MoreApps_);
    r.Field("RemoveAd", RemoveAd_);
    r.Field("RemoveAdDialog", RemoveAdDialog_);
    r.Field("AdReward", AdReward_);
}

void TitlePresenter::Initialize() {
    if (!Scene_ || !Transition_) return;
    Scene_->OnChange().Subscribe([this](SceneEnum current) {
        const SceneEnum previous = Scene_->Previous();
        const float width = Transition_->PositionRight();
        const float y = Header_ ? -Header_->HeightHigh() : 0.0f;
        // Set on each change, because the handler below supplies its own coordinates for both
        // directions.
        Transition_->ShowPotisionType = Potision::Custom;
        Transition_->HidePotisionType = Potision::Custom;
        if (current == SceneEnum::Title) {
            // Show position and hide position are both set before Show, as the hide position is
            // where the entrance starts. With a width of 800, coming from Menu starts at x = -800,
            // and from elsewhere at x = 0, with no sideways movement.
            Transition_->ShowPosition = {0, y};
            // The title enters from the left when coming back from the menu.
            Transition_->HidePosition = {previous == SceneEnum::Menu ? -width : 0.0f, y};
            Transition_->Show(previous == SceneEnum::Launch);
            if (Play_) Play_->Reset();
            // The timer is not tied to this component and captures nothing, so the request still
            // goes out if the player leaves the title within the half second.
            rx::Timer(0.5).Subscribe([] { AdExtension::ATT_Request(); });
        } else if (previous == SceneEnum::Title) {
            // Going to Menu with a width of 800 ends at x = -800; any other target keeps the shown
            // x, so the title does not slide sideways.
            Transition_->HidePosition = {current == SceneEnum::Menu ? -width : Transition_->ShowPosition.x, y};
            Transition_->Hide();
        }
    });
}

void TitlePresenter::OnEnable() {
    if (Play_)
        Play_->OnTap()
            .Subscribe([this] {
                if (Scene_) Scene_->Set(SceneEnum::Menu);
            })
            .AddTo(Disposer);
    if (MoreApps_)
        MoreApps_->OnTap()
            .Subscribe([this] {
                if (App_) App_->OpenMoreApps();
            })
            .AddTo(Disposer);
    if (RemoveAd_)
        RemoveAd_->OnTap()
            .Subscribe([this] { RunRemoveAdFlow(AdReward_.Get(), RemoveAdDialog_.Get(), DisposerAd); })
            .AddTo(Disposer);
    if (Header_)
        Header_->OnTapBackButton()
            .Subscribe([this] {
                // The back key answers an open dialog; it quits only from the bare title.
                if (RemoveAdDialog_ && RemoveAdDialog_->IsOpen()) return;
                // Also reached when no dialog is wired.
                engine::Application::Quit();
            })
            .AddTo(Disposer);
}

void TitlePresenter::OnDisable() {
    Disposer.Clear();
    DisposerAd.Clear();
}

}  // namespace game
