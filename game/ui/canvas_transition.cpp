/*
 * Slides a rectangle between two anchored positions and, if wanted, fades its canvas group, with
 * one tween for each. SetState works out both end points, completes the running tweens, puts the
 * panel at its start and launches the new ones; the move's completion then restores pointer input
 * or deactivates the node. The tweens are keyed by the instance ids of the rectangle and the
 * group, which is how Moving and the next SetState find them.
 */
#include "game/ui/canvas_transition.h"

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "game/util/tween_names.h"
#include "tween/library.h"
#include "tween/tween.h"
#include "tween/tweener.h"

namespace game {


using engine::Vector2;

namespace {
tween::TargetId TargetOf(const engine::Object& o) {
    return static_cast<tween::TargetId>(o.InstanceId());
}
}  // namespace

void CanvasTransition::Reflect(engine::Reflector& r) {
    r.Field("Fade", Fade);
    r.Field("AutoActive", AutoActive);
    r.Field("CancelSame", CancelSame);
    r.Field("ShowPotisionType", ShowPotisionType);
    r.Field("ShowPosition", ShowPosition);
    r.Field("ShowDuration", ShowDuration);
    r.Field("ShowMoveEase", ShowMoveEase);
    r.Field("ShowFadeEase", ShowFadeEase);
    r.Field("HidePotisionType", HidePotisionType);
    r.Field("HidePosition", HidePosition);
    r.Field("HideDuration", HideDuration);
    r.Field("HideMoveEase", HideMoveEase);
    r.Field("HideFadeEase", HideFadeEase);
}

Vector2 CanvasTransition::RootCanvasSize() {
    // Measured on first use and kept once it is not zero; a size that is still zero is looked up
    // again on the next call.
    if (RootCanvasSize_.SqrMagnitude() < 1e-10f) {
        engine::Canvas* outermost = nullptr;
        // The climb goes on to the root, so the last canvas met wins over nested ones.
        for (engine::Node* n = GetNode(); n; n = n->Parent())
            if (auto* canvas = n->GetComponent<engine::Canvas>()) outermost = canvas;
        if (outermost && outermost->GetRectTransform())
            RootCanvasSize_ = outermost->GetRectTransform()->SizeDelta();
    }
    return RootCanvasSize_;
}

float CanvasTransition::PositionRight() { return RootCanvasSize().x; }
float CanvasTransition::PositionTop() { return RootCanvasSize().y; }
Vector2 CanvasTransition::PositionCurrent() { return Rect()->AnchoredPosition(); }
bool CanvasTransition::Moving() { return tween::IsTweening(TargetOf(*Rect())); }

engine::CanvasGroup* CanvasTransition::Group() {
    // The group is optional: while none is found the lookup is repeated, and callers must handle
    // null.
    if (!group_) group_ = GetComponent<engine::CanvasGroup>();
    return group_.Get();
}

bool CanvasTransition::BlocksRaycasts() {
    engine::CanvasGroup* group = Group();
    return group && group->BlocksRaycasts();
}

void CanvasTransition::SetBlocksRaycasts(bool value) {
    if (engine::CanvasGroup* group = Group()) group->SetBlocksRaycasts(value);
}

Vector2 CanvasTransition::PositionOf(Potision type, Vector2 custom) {
    switch (type) {
        case Potision::Custom: return custom;
        case Potision::Center: return {0, 0};
        // The edges lie a full canvas size from the centre: with a 1000 by 600 root canvas, Top is
        // (0, 600) and Left is (-1000, 0).
        case Potision::Top: return {0, PositionTop()};
        case Potision::Bottom: return {0, PositionBottom()};
        case Potision::Left: return {PositionLeft(), 0};
        case Potision::Right: return {PositionRight(), 0};
        case Potision::Current: return PositionCurrent();
    }
    // Reached only by a value outside the enum, which is treated as Custom.
    return custom;
}

void CanvasTransition::SetState(bool show, bool skipTween, bool resetLastOperation) {
    if (resetLastOperation) LastOperation_ = 0;
    const int operation = show ? 1 : -1;
    // A second Show in a row stops here, even with skipTween. Resetting stores 0, which matches
    // neither 1 nor -1, so the call goes through.
    if (CancelSame && LastOperation_ == operation) return;
    LastOperation_ = operation;

    const float duration = show ? ShowDuration : HideDuration;
    const Vector2 showAt = PositionOf(ShowPotisionType, ShowPosition);
    const Vector2 hideAt = PositionOf(HidePotisionType, HidePosition);
    const Vector2 from = show ? hideAt : showAt;
    const Vector2 to = show ? showAt : hideAt;
    const tween::Ease moveEase = show ? ShowMoveEase : HideMoveEase;
    const tween::Ease fadeEase = show ? ShowFadeEase : HideFadeEase;

    engine::RectTransform* rect = Rect();
    engine::CanvasGroup* group = Group();
    // Completing runs the old move's completion action, so it has to come before the two steps
    // below: a running hide would otherwise deactivate the node after it was activated, and a
    // running show would turn raycasts back on during the new move.
    tween::Complete(TargetOf(*rect));
    if (group) tween::Complete(TargetOf(*group));

    if (show && AutoActive) GetNode()->SetActive(true);
    if (group) group->SetBlocksRaycasts(false);

    rect->SetAnchoredPosition(from);
    engine::Ref<CanvasTransition> self(this);
    auto move = tween::To<Vector2>([rect] { return rect->AnchoredPosition(); },
                                   [rect](const Vector2& p) { rect->SetAnchoredPosition(p); }, to,
                                   duration)
                    .SetEase(moveEase)
                    .SetTarget(TargetOf(*rect))
                    .OnComplete([self, show] {
                        // The component may be gone by the time the move ends, hence the handle
                        // instead of this.
                        CanvasTransition* t = self.Get();
                        if (!t) return;
                        if (show) {
                            t->SetBlocksRaycasts(true);
                        } else if (t->AutoActive) {
                            t->GetNode()->SetActive(false);
                        }
                    });
    tween::Tween fade;
    if (Fade && group) {
        // The fade runs from the current alpha, so that is first set to the start value.
        group->SetAlpha(show ? 0.0f : 1.0f);
        fade = tween::To<float>([group] { return group->Alpha(); },
                                [group](const float& a) { group->SetAlpha(a); }, show ? 1.0f : 0.0f,
                                duration)
                   .SetEase(fadeEase)
                   .SetTarget(TargetOf(*group));
    }
    if (skipTween) {
        // Skipping still goes through the tween's completion, so raycasts and the node's active
        // state end as after a full slide.
        move.Complete();
        fade.Complete();
    }
}

}  // namespace game
