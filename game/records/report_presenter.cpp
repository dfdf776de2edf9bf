/*
 * Slides the report screen in and out with the current scene and fits its scroll area between
 * header and footer. Initialize makes the scene subscription, which OnDisable leaves alone;
 * OnEnable makes those for the close button and footer height, which end with each disable.
 * PreviousScene_ links the two: it is noted on entry and used on closing.
 */
#include "game/records/report_presenter.h"

#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"
#include "engine/ui/scroll_rect.h"
#include "game/app/scene.h"
#include "game/app/screen_frame.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/safe_area_script.h"

namespace game {

void ReportPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Scene", Scene_);
    r.Field("Header", Header_);
    r.Field("Footer", Footer_);
    r.Field("SafeArea", SafeArea_);
    r.Field("Transition", Transition_);
    r.Field("Scroll", Scroll_);
}

void ReportPresenter::SetParts(const Parts& p) {
    Scene_ = p.scene;
    Header_ = p.header;
    Footer_ = p.footer;
    SafeArea_ = p.safeArea;
    Transition_ = p.transition;
    Scroll_ = p.scroll;
}

void ReportPresenter::Initialize() {
    if (!Scene_) return;
    Scene_->OnChange()
        .Subscribe([this](SceneEnum scene) {
            if (scene == SceneEnum::Report) {
                // An overlay is no place to return to, so coming back from one keeps the scene
                // noted earlier.
                if (!Scene::IsOverlay(Scene_->Previous())) PreviousScene_ = Scene_->Previous();
                if (!Transition_) return;
                Transition_->ShowFromBottom(Header_ ? -Header_->HeightLow() : 0.0f);
            } else if (Scene_->Previous() == SceneEnum::Report) {
                if (Transition_) Transition_->Hide();
            }
        })
        .AddTo(screen_);
}

void ReportPresenter::OnEnable() {
    if (Header_)
        Header_->OnTapCloseButton()
            .Subscribe([this] {
                // A tap counts only while the report is the current scene.
                if (Scene_ && Scene_->Current() == SceneEnum::Report) Scene_->Set(PreviousScene_);
            })
            .AddTo(Disposer_);
    if (Footer_ && Scroll_)
        Footer_->HeightAsObservable()
            .Subscribe([this](float footer) {
                if (!Scroll_) return;
                engine::RectTransform* rt = Scroll_->GetRectTransform();
                if (!rt) return;
                const float safe = SafeArea_ ? SafeArea_->Size().y : 0.0f;
                const float header = Header_ ? Header_->HeightLow() : 0.0f;
                // With a safe height of 1000, an anchored y of -50, a header of 100 and a footer
                // of 80, the size delta is 950 - 180 = 770.
                rt->SetSizeDelta(
                    {rt->SizeDelta().x, safe + rt->AnchoredPosition().y - (header + footer)});
            })
            .AddTo(Disposer_);
    if (Scroll_) Scroll_->SetVerticalNormalizedPosition(1.0f);
}

// Without this, each new enable would add a second set of handlers.
void ReportPresenter::OnDisable() { Disposer_.Clear(); }

}  // namespace game
