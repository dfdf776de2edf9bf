/*
 * Shows the stage menu when its screen becomes current and hides it on leaving. Initialize makes
 * the lasting subscription to the screen state; OnScreen then pairs CanvasOnEnable with clearing
 * Disposer, so taps and layout updates are live just while the menu is current. A tapped button
 * leaves its stage in SelectedStage_ and starts the game.
 */
#include "game/app/menu_presenter.h"

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"

namespace game {

void MenuPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Scene", Scene_);
    r.Field("Header", Header_);
    r.Field("Footer", Footer_);
    r.Field("SafeArea", SafeArea_);
    r.Field("Scroll", Scroll_);
    r.Field("Transition", Transition_);
}

const std::vector<MenuButtonPresenter*>& MenuPresenter::Buttons() {
    // Searches once, when the content exists; until then the list is empty and the next call tries
    // again. Buttons added later are not picked up.
    if (!buttonsFound_ && Scroll_ && Scroll_->Content()) {
        buttonsFound_ = true;
        Buttons_ = Scroll_->Content()->GetNode()->GetComponentsInChildren<MenuButtonPresenter>(true);
    }
    return Buttons_;
}

void MenuPresenter::Initialize() {
    if (Transition_) Transition_->SetState(false, true, true);
    // Kept out of Disposer, which is cleared on leaving the menu; otherwise the menu would not
    // hear its next turn.
    if (Scene_)
        Scene_->OnChange()
            .Subscribe([this](SceneEnum current) { OnScreen(current, Scene_->Previous()); });
}

void MenuPresenter::Start() {
    // Initialize hides the panel, so the first frame may come only when the menu is shown;
    // its subscriptions are then already made.
    if (Scene_ && Scene_->Current() == SceneEnum::Menu) return;
    // A dry run: it refreshes the buttons and fits the list to the current footer height, then
    // drops the subscriptions.
    CanvasOnEnable();
    Disposer.Clear();
}

void MenuPresenter::CanvasOnEnable() {
    // Cleared on entering, not on leaving, so the choice lasts through play and the result screen.
    SelectedStage_ = nullptr;
    for (MenuButtonPresenter* button : Buttons()) {
        button->UpdateView();
        engine::Ref<MenuButtonPresenter> ref = button;
        button->OnTap()
            .Subscribe([this, ref] {
                if (!ref || !ref->GetStage()) return;
                // Set before the screen changes, since observers run inside Set and may read it.
                SelectedStage_ = ref->GetStage();
                if (Scene_) Scene_->Set(SceneEnum::Game);
            })
            .AddTo(Disposer);
    }
    if (Header_)
        Header_->OnTapBackButton()
            .Subscribe([this] {
                if (Scene_) Scene_->Set(SceneEnum::Title);
            })
            .AddTo(Disposer);
    if (Footer_ && Scroll_)
        Footer_->HeightAsObservable()
            .Subscribe([this](float footer) {
                engine::RectTransform* rt = Scroll_ ? Scroll_->GetRectTransform() : nullptr;
                if (!rt) return;
                const float safe = SafeArea_ ? SafeArea_->Size().y : 0.0f;
                const float header = Header_ ? Header_->HeightLow() : 0.0f;
                // With a safe height of 2000, y -200, header 200 and footer 400, the list is 1200
                // high.
                rt->SetSizeDelta({rt->SizeDelta().x, safe + rt->AnchoredPosition().y - (header + footer)});
            })
            .AddTo(Disposer);
}

void MenuPresenter::OnScreen(SceneEnum current, SceneEnum previous) {
    if (!Transition_) return;
    const float width = Transition_->PositionRight();
    const float y = Header_ ? -Header_->HeightLow() : 0.0f;
    if (current == SceneEnum::Menu) {
        Transition_->ShowPotisionType = Potision::Custom;
        Transition_->HidePotisionType = Potision::Custom;
        Transition_->ShowPosition = {0, y};
        // Comes from the right after the title, from the left after a result, and in place
        // otherwise.
        const float x = previous == SceneEnum::Title ? width : previous == SceneEnum::Result ? -width : 0.0f;
        Transition_->HidePosition = {x, y};
        Transition_->Show();
        CanvasOnEnable();
    } else if (previous == SceneEnum::Menu) {
        // Under an overlay or into play the panel hides where it stands; for other screens it
        // moves off to the right.
        const bool inPlace = Scene::IsOverlay(current) || current == SceneEnum::Game;
        Transition_->HidePosition = {inPlace ? 0.0f : width, y};
        Transition_->Hide();
        Disposer.Clear();
    }
}

}  // namespace game
