/*
 * Moves a content rectangle inside a view by drag, wheel, inertia or normalized position.
 * UpdateBounds measures both in the view's space, CalculateOffset turns those cached bounds into
 * the correction that brings the content back, and SetContentAnchoredPosition moves the content
 * and measures again. The bounds must therefore be fresh before an offset is asked for. The
 * pointer handlers move the content at once; LateUpdate then springs it back or lets it coast, and
 * publishes the normalized position when something changed.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/ui/axis.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

namespace {

Bounds FromMinMax(Vector3 mn, Vector3 mx) {
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

// Grows a content smaller than the view to the view's size, about the content's pivot, so a
// small list sits where its pivot puts it instead of wandering between the edges.
void AdjustBounds(const Bounds& view, Vector2 pivot, Vector3& size, Vector3& center) {
    Vector3 excess = view.Size() - size;
    if (excess.x > 0) {
        // With a view 100 high, a content 60 high and pivot y 1, the excess is 40 and the centre
        // drops by 20: the top edge stays put and the added height lies below it.
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.Size().x;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.Size().y;
    }
}

}  // namespace
ScrollRect::ScrollRect() = default;
ScrollRect::~ScrollRect() = default;

void ScrollRect::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("Content", content_);
    r.Field("Horizontal", horizontal_);
    r.Field("Vertical", vertical_);
    r.Field("MovementType", movementType_);
    r.Field("Elasticity", elasticity_);
    r.Field("Inertia", inertia_);
    r.Field("DecelerationRate", decelerationRate_);
    r.Field("ScrollSensitivity", scrollSensitivity_);
    r.Field("Viewport", viewport_);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return GetRectTransform();
}

// The handlers dereference content_ without a further check once this has returned true.
bool ScrollRect::IsActive() const {
    return IsActiveAndEnabled() && content_;
}

void ScrollRect::OnEnable() {
    hasRebuiltLayout_ = false;
    dragging_ = false;
    scrolling_ = false;
    UpdateBounds();
    // Taking the snapshot here keeps the first LateUpdate from reporting a change when nothing has
    // moved since enabling.
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    hasRebuiltLayout_ = false;
    velocity_ = Vector2();
}

void ScrollRect::EnsureLayoutHasRebuilt() const {
    // Runs once per enabling. During a rebuild the flag stays unset, so a later call tries again.
    if (hasRebuiltLayout_ || LayoutRebuilder::IsRebuilding()) return;
    hasRebuiltLayout_ = true;
    LayoutRebuilder::ProcessPending();
}

bool ScrollRect::ScreenToViewLocal(Vector2 screen, Vector2& local) const {
    RectTransform* view = ViewRect();
    return view && view->ScreenPointToLocalPoint(screen, local);
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = ViewRect();
    if (!view) return;
    Rect vr = view->GetRect();
    viewBounds_ = {Vector3(vr.Center()), Vector3(vr.Size()) * 0.5f};
    RectTransform* content = content_.Get();
    if (!content) {
        contentBounds_ = {};
        return;
    }
    // The content's corners in the view's space: scale and nesting between them count.
    Matrix4x4 toView = view->WorldToLocalMatrix() * content->LocalToWorldMatrix();
    // Inverted extremes, so the first corner replaces both.
    Vector3 mn(1e30f, 1e30f, 1e30f), mx(-1e30f, -1e30f, -1e30f);
    for (Vector3 c : content->GetLocalCorners()) {
        Vector3 p = toView.MultiplyPoint(c);
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    Bounds b = FromMinMax(mn, mx);
    Vector3 size = b.Size(), center = b.center;
    AdjustBounds(viewBounds_, content->Pivot(), size, center);
    contentBounds_ = {center, size * 0.5f};
}

// Returns the correction needed after the content has moved by `delta`; zero means it is in
// bounds. With a view from 0 to 100 and a content from 10 to 210, minOffset is -10, so the content
// must go 10 to the left. The 0.001 tolerance keeps rounding noise from counting as out of bounds.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.Min().XY(), mx = contentBounds_.Max().XY();
    Vector2 vmn = viewBounds_.Min().XY(), vmx = viewBounds_.Max().XY();
    if (horizontal_) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = vmx.x - mx.x;
        float minOffset = vmn.x - mn.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = vmx.y - mx.y;
        float minOffset = vmn.y - mn.y;
        // A vertical list shorter than the view hangs from its top.
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and approaches viewSize: for a stretch of 100 in a view of 100, k is
    // 1 - 1/1.55, which gives about 35.5.
    float k = 1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vector2 current = content->AnchoredPosition();
    // An axis that does not scroll keeps its present position, whatever the caller computed for
    // it.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (!position.Exact(current)) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    // Stops a coasting content at the press, before any drag has begun.
    velocity_ = Vector2();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left || !IsActive()) return;
    UpdateBounds();
    pointerStartLocalCursor_ = Vector2();
    ScreenToViewLocal(data.position, pointerStartLocalCursor_);
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_) return;
    if (data.button != PointerEventData::Button::Left || !IsActive()) return;
    Vector2 local;
    if (!ScreenToViewLocal(data.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag rather than from the last event, so errors do not add up
    // over many small moves.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // Where the pure drag would be out of bounds: resist (elastic) or stop (clamped).
    Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    // This puts the content at the edge; the elastic case then gives part of the stretch back. An
    // offset of -40 in a view of 100 has a rubber delta of about -18, so a pull of 40 past the
    // edge shows as 18.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Wheel up (positive y) shows what lies above: the content moves down.
    Vector2 delta = data.scrollDelta;
    delta.y *= -1;
    // A list that scrolls one way follows whichever wheel axis moved more, so a sideways wheel
    // also drives a vertical list.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (dragging_) return;
    Vector2 position = content_->AnchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may overshoot here; LateUpdate pulls it back.
    if (movementType_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
    // Holds until the end of the next LateUpdate, where it makes the spring softer.
    scrolling_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2());
    // The drag velocity is divided by dt, so a step without elapsed time moves nothing; the change
    // check below still runs.
    if (dt > 0) {
        if (!dragging_ && (!offset.Exact(Vector2()) || !velocity_.Exact(Vector2()))) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // The spring takes precedence over inertia on an axis that is out of bounds, and
                // its target is the present position plus the offset, which is the edge.
                if (movementType_ == MovementType::Elastic && AxisAt(offset, axis) != 0) {
                    float speed = AxisAt(velocity_, axis);
                    float smoothTime = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                    float current = AxisAt(position, axis);
                    AxisMut(position, axis) =
                        SmoothDamp(current, current + AxisAt(offset, axis), speed, smoothTime, dt);
                    // Cutting off slow speeds lets the motion come to rest instead of creeping on.
                    if (std::fabs(speed) < 1) speed = 0;
                    AxisMut(velocity_, axis) = speed;
                } else if (inertia_) {
                    float& v = AxisMut(velocity_, axis);
                    // The power makes the slowdown independent of the frame rate: with a rate of
                    // 0.25, half a second leaves half the velocity, in one step or in many.
                    v *= std::pow(decelerationRate_, dt);
                    if (std::fabs(v) < 1) v = 0;
                    AxisMut(position, axis) += v * dt;
                } else {
                    AxisMut(velocity_, axis) = 0;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                // The offset from before the loop is out of date once the position has moved, so
                // it is computed again for the new place.
                offset = CalculateOffset(position - content->AnchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            Vector2 measured = (content->AnchoredPosition() - prevPosition_) / dt;
            // Blending smooths uneven pointer moves: at dt 0.02, a measured 500 lifts a velocity
            // of 0 to 100. This is the speed the content coasts with after release.
            velocity_ = Vector2::Lerp(velocity_, measured, dt * 10);
        }
    }
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        !content->AnchoredPosition().Exact(prevPosition_)) {
        // The snapshot comes before the notification, so a move made by a subscriber differs from
        // it and is reported in the next LateUpdate.
        UpdatePrevData();
        onValueChanged_.OnNext(NormalizedPosition());
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* content = content_.Get())
        prevPosition_ = content->AnchoredPosition();
    else
        prevPosition_ = Vector2();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    UpdateBounds();
    float content = contentBounds_.Size().x, view = viewBounds_.Size().x;
    if (content <= view || Math::Approximately(content, view))
        return viewBounds_.Min().x > contentBounds_.Min().x ? 1.0f : 0.0f;
    // With a view from 0 to 100 and a content from -50 to 250, this is 50 / 200 = 0.25.
    return (viewBounds_.Min().x - contentBounds_.Min().x) / (content - view);
}

float ScrollRect::VerticalNormalizedPosition() const {
    UpdateBounds();
    float content = contentBounds_.Size().y, view = viewBounds_.Size().y;
    if (content <= view || Math::Approximately(content, view))
        return viewBounds_.Min().y > contentBounds_.Min().y ? 1.0f : 0.0f;
    // 0 shows the bottom of the content and 1 its top, since y grows upward.
    return (viewBounds_.Min().y - contentBounds_.Min().y) / (content - view);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPositionOnAxis(v.x, 0);
    SetNormalizedPositionOnAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float hidden = AxisAt(contentBounds_.Size(), axis) - AxisAt(viewBounds_.Size(), axis);
    // The getters' formula solved for the content's lower edge: with 200 hidden, a view starting
    // at 0 and a value of 0.25, that edge goes to -50. The value is not clamped, so one outside 0
    // to 1 asks for a place past the edge.
    float wantedMin = AxisAt(viewBounds_.Min(), axis) - value * hidden;
    Vector2 anchored = content->AnchoredPosition();
    // Bounds are in the view's space; the content moves in its parent's. They agree for the
    // usual content-directly-in-viewport set-up without scaling.
    float moved = AxisAt(anchored, axis) + wantedMin - AxisAt(contentBounds_.Min(), axis);
    if (std::fabs(AxisAt(anchored, axis) - moved) > 0.01f) {
        AxisMut(anchored, axis) = moved;
        content->SetAnchoredPosition(anchored);
        // Otherwise leftover inertia would carry the content away from the place just set.
        AxisMut(velocity_, axis) = 0;
        UpdateBounds();
    }
}

}  // namespace engine
