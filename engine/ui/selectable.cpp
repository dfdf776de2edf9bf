/*
 * Folds pointer, press, selection and interactability flags into one state and drives the target
 * graphic's colour from it. Event handlers and setters change a flag and then call
 * EvaluateAndTransitionToSelectionState, which passes a state on to DoStateTransition only when it
 * differs from the one last shown. StartTint then writes the colour at once or records a fade that
 * Update advances. Clearing stateShown_ forces the next evaluation through, which is needed when
 * the look changes but the state does not.
 */
#include "engine/ui/selectable.h"

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas_group.h"

namespace engine {
void Selectable::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("Interactable", interactable_);
    r.Field("Transition", transition_);
    r.Field("TargetGraphic", targetGraphic_);
    r.Field("Colors", colors_);
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

// The group version and the selection may have changed while no updates ran here, so both are read
// afresh before the first evaluation, which is instant.
void Selectable::OnEnable() {
    groupVersion_ = CanvasGroup::Version();
    groupInteractable_ = CanvasGroup::IsInteractable(GetNode());
    if (EventSystem* es = EventSystem::Current())
        hasSelection_ = es->CurrentSelectedNode() == GetNode();
    stateShown_ = false;
    EvaluateAndTransitionToSelectionState(true);
}

// Calls DoStateTransition directly because the evaluating method returns early on a component that
// is not active and enabled. hasSelection_ is left alone, since OnEnable reads it again from the
// event system.
void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    fading_ = false;
    // Back to the resting look, so a control disabled mid-press is not left dark.
    DoStateTransition(SelectionState::Normal, true);
    stateShown_ = false;
}

void Selectable::Update() {
    // Canvas groups change without telling anyone; their global version says when to look.
    std::uint64_t v = CanvasGroup::Version();
    // The walk to the groups is made only after the version moved, and the tint is re-evaluated
    // only if the answer for this node changed too.
    if (v != groupVersion_) {
        groupVersion_ = v;
        bool now = CanvasGroup::IsInteractable(GetNode());
        if (now != groupInteractable_) {
            groupInteractable_ = now;
            EvaluateAndTransitionToSelectionState();
        }
    }
    if (!fading_) return;
    Graphic* g = targetGraphic_.Get();
    if (!g) {
        fading_ = false;
        return;
    }
    fadeElapsed_ += Time::UnscaledDeltaTime();
    // A fade of 0.1 s with 0.025 s elapsed gives t = 0.25. A duration of zero counts as finished,
    // which avoids the division.
    float t = fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1;
    if (t >= 1) {
        // Written from fadeTo_ itself, so the last frame lands exactly on the target however far t
        // overshot 1.
        g->SetColor(fadeTo_);
        fading_ = false;
    } else {
        g->SetColor(Color::Lerp(fadeFrom_, fadeTo_, t));
    }
}

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    // The selection is given up only if the event system still points at this node, so another
    // control's selection is not cleared by mistake.
    if (!v && hasSelection_)
        if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedNode() == GetNode())
            es->SetSelectedNode(nullptr);
    EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && (!GetNode() || CanvasGroup::IsInteractable(GetNode()));
}

void Selectable::SetTransition(Transition v) {
    if (transition_ == v) return;
    transition_ = v;
    // The state is the same as before, so without this reset the evaluation would return early and
    // the new transition would not show.
    stateShown_ = false;
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    stateShown_ = false;
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::SetColors(const ColorBlock& c) {
    if (colors_ == c) return;
    colors_ = c;
    stateShown_ = false;
    EvaluateAndTransitionToSelectionState();
}

// The order of the tests is the precedence: a selected control under the pointer reads Pressed
// while held and Selected after release, not Highlighted.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(bool instant) {
    // Flags still change while inactive, but nothing is drawn from them; OnEnable shows the result
    // later.
    if (!IsActiveAndEnabled()) return;
    SelectionState state = CurrentSelectionState();
    if (stateShown_ && state == shownState_) return;
    shownState_ = state;
    stateShown_ = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition_ != Transition::ColorTint) return;
    Color c;
    switch (state) {
        case SelectionState::Normal:
            c = colors_.NormalColor;
            break;
        case SelectionState::Highlighted:
            c = colors_.HighlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.PressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.SelectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.DisabledColor;
            break;
    }
    StartTint(c * colors_.ColorMultiplier, instant);
}

void Selectable::StartTint(Color target, bool instant) {
    Graphic* g = targetGraphic_.Get();
    if (!g) return;
    if (instant || colors_.FadeDuration <= 0) {
        fading_ = false;
        g->SetColor(target);
        return;
    }
    fading_ = true;
    // Starts from the colour on screen, so a fade interrupted halfway turns towards the new target
    // without a jump.
    fadeFrom_ = g->Color();
    fadeTo_ = target;
    fadeElapsed_ = 0;
    fadeDuration_ = colors_.FadeDuration;
}

void Selectable::Select() {
    if (!IsActiveAndEnabled()) return;
    if (EventSystem* es = EventSystem::Current())
        es->SetSelectedNode(GetNode());
    else
        OnSelect();  // no event system (tools, tests): select locally
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    if (IsInteractable() && SelectOnPress()) Select();
    // Set even when the control is not interactable, so one that becomes interactable during the
    // press shows Pressed. Select comes first, and the evaluation below then puts Pressed over
    // Selected.
    pointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    pointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

}  // namespace engine
