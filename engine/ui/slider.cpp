/*
 * Keeps a clamped value and converts both ways between it and a 0 to 1 position along the track.
 * Changes from code and from dragging meet in Set, which clamps, stores, moves the fill and
 * handle, and then notifies if asked. A press stores the grab offset in offset_, and later OnDrag
 * calls subtract it, so OnPointerDown has to come before dragging. Direction is reduced to an axis
 * index and a reverse flag, which UpdateVisuals and UpdateDrag both use.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/axis.h"

namespace engine {
namespace {
// Gives null when the rectangle, its node or the node's parent is absent, which lets UpdateDrag
// try the next candidate.
RectTransform* ParentRectOf(RectTransform* r) {
    if (!r || !r->GetNode() || !r->GetNode()->Parent()) return nullptr;
    return r->GetNode()->Parent()->GetRectTransform();
}
}  // namespace

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("FillRect", fillRect_);
    r.Field("HandleRect", handleRect_);
    r.Field("Direction", direction_);
    r.Field("MinValue", minValue_);
    r.Field("MaxValue", maxValue_);
    r.Field("WholeNumbers", wholeNumbers_);
    r.Field("Value", value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // A value that came in through Reflect has not been clamped, so it is brought into range here
    // without notifying. UpdateVisuals follows because Set returns early when the value was
    // already valid.
    Set(value_, false);
    UpdateVisuals();
}

float Slider::Value() const {
    return wholeNumbers_ ? std::round(value_) : value_;
}

float Slider::ClampValue(float v) const {
    // The bounds are sorted first, so a MinValue above MaxValue still clamps to the interval
    // between them.
    float lo = std::fmin(minValue_, maxValue_), hi = std::fmax(minValue_, maxValue_);
    v = Math::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    if (value_ == clamped) return;
    value_ = clamped;
    // Visuals move before subscribers run, so a handler sees the fill and handle already at the
    // new value.
    UpdateVisuals();
    if (notify) onValueChanged_.OnNext(clamped);
}

void Slider::SetMinValue(float v) {
    if (minValue_ == v) return;
    minValue_ = v;
    // Re-clamps and notifies if the value had to move. The visuals are updated even if it did not:
    // 5 in 0 to 10 sits at 0.5, but after the minimum becomes 4 it sits at about 0.17.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (maxValue_ == v) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (wholeNumbers_ == v) return;
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    if (direction_ == d) return;
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range has no meaningful fraction and would divide by zero, so it reads as the
    // start.
    if (Math::Approximately(minValue_, maxValue_)) return 0;
    return Math::InverseLerp(minValue_, maxValue_, Value());
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Math::Lerp(minValue_, maxValue_, v));
}

int Slider::AxisIndex() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::ReverseValue() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    int axis = AxisIndex();
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        // The anchors span the parent fully across the other axis. With n = 0.3, LeftToRight fills
        // 0 to 0.3 horizontally and RightToLeft fills 0.7 to 1.
        Vector2 amin(0, 0), amax(1, 1);
        if (ReverseValue())
            AxisMut(amin, axis) = 1 - n;
        else
            AxisMut(amax, axis) = n;
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 amin(0, 0), amax(1, 1);
        // Both anchors get the same coordinate on the sliding axis, so the handle is pinned to a
        // point there and stretches only across it.
        AxisMut(amin, axis) = AxisMut(amax, axis) = ReverseValue() ? 1 - n : n;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

bool Slider::MayDrag(const PointerEventData& data) const {
    return IsActiveAndEnabled() && IsInteractable() &&
           data.button == PointerEventData::Button::Left;
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The track is the handle's parent, or the fill's when there is no handle.
    RectTransform* track = ParentRectOf(handleRect_.Get());
    if (!track) track = ParentRectOf(fillRect_.Get());
    if (!track) return;
    int axis = AxisIndex();
    Rect r = track->GetRect();
    float length = AxisAt(r.Size(), axis);
    if (length <= 0) return;
    Vector2 local;
    if (!track->ScreenPointToLocalPoint(data.position, local)) return;
    local = local - r.Position() - offset_;
    // On a track 200 long, a point 50 from the low end gives t = 0.25, or 0.75 once reversed.
    // Points beyond the ends are clamped, so dragging outside holds the limit.
    float t = Math::Clamp01(AxisAt(local, axis) / length);
    SetNormalizedValue(ReverseValue() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!MayDrag(data)) return;
    Selectable::OnPointerDown(data);
    // Cleared on each press, so an offset from an earlier handle grab does not shift a press on
    // the track.
    offset_ = Vector2();
    RectTransform* handle = handleRect_.Get();
    Vector2 inHandle;
    if (handle && handle->ContainsScreenPoint(data.position) &&
        handle->ScreenPointToLocalPoint(data.position, inHandle)) {
        // Relative to the handle's centre, which sits on the value.
        offset_ = inHandle - handle->GetRect().Center();
    } else {
        UpdateDrag(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    // A slider follows the finger at once.
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    // Checked again on each drag event, so a slider disabled during a drag stops following.
    if (!MayDrag(data)) return;
    UpdateDrag(data);
}

}  // namespace engine
