/*
 * Pans and zooms a content rectangle by drag, pinch and double tap, with coasting and an elastic
 * pull back into bounds. The pointer handlers mainly record ids, taps, a target scale and a
 * release velocity; LateUpdate does the moving. Each frame it looks up the live drag records, lets
 * a pinch or else a drag act, eases the scale towards TargetScale_, pulls the content back and
 * then coasts. The position history it stores last is what OnEndDrag turns into the next
 * Velocity_.
 */
#include "game/ui/scroll_rect_original.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_event_data.h"
#include "rx/time_streams.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// A finger has to move this far in a frame (squared pixels) to count for a pinch.
constexpr float kPinchMinSqrDelta = 4.0f;
// The two fingers must move at least 120 degrees apart: compared as cos(angle) <= -0.5, which
// is the same condition without the rounding of acos near the limit.
constexpr float kPinchMaxCos = -0.5f;

// Keys tweens by the content's instance, so a new centring can find and kill the one still
// running.
tween::TargetId TweenTarget(const RectTransform& content) {
    return static_cast<tween::TargetId>(content.InstanceId());
}

}  // namespace

ScrollRectOriginal::ScrollRectOriginal() = default;
ScrollRectOriginal::~ScrollRectOriginal() = default;

// Binds the settings only; velocity, tap and drag state belong to the running view.
void ScrollRectOriginal::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Viewport", Viewport_);
    r.Field("Content", Content_);
    r.Field("Interactable", Interactable_);
    r.Field("Horizontal", Horizontal_);
    r.Field("Vertical", Vertical_);
    r.Field("ExpandSize", ExpandSize_);
    r.Field("VelocityMultiplier", VelocityMultiplier_);
    r.Field("DecelerationRate", DecelerationRate_);
    r.Field("Elasticity", Elasticity_);
    r.Field("ScaleMin", ScaleMin_);
    r.Field("ScaleMax", ScaleMax_);
    r.Field("ScaleRate", ScaleRate_);
    r.Field("PinchZoomEnable", PinchZoomEnable_);
    r.Field("PinchZoomRate", PinchZoomRate_);
    r.Field("DoubleTapZoomEnable", DoubleTapZoomEnable_);
    r.Field("DoubleTapInterval", DoubleTapInterval_);
    r.Field("DoubleTapDistance", DoubleTapDistance_);
}

Vector2 ScrollRectOriginal::ContentSize() const {
    RectTransform* content = Content_.Get();
    return content ? content->SizeDelta() : Vector2();
}

void ScrollRectOriginal::SetContentSize(Vector2 size) {
    if (RectTransform* content = Content_.Get()) content->SetSizeDelta(size);
}

// The x scale stands for both axes, as SetContentScale writes them equal. Without content the
// scale is 1.
float ScrollRectOriginal::ContentScale() const {
    RectTransform* content = Content_.Get();
    return content ? content->LocalScale().x : 1.0f;
}

void ScrollRectOriginal::SetContentScale(float scale) {
    if (RectTransform* content = Content_.Get()) content->SetLocalScale({scale, scale, 1});
}

// Without animation the target follows, so LateUpdate has nothing to ease. With it the target
// stays, and the coming frames ease from `scale` towards it.
void ScrollRectOriginal::SetContentScale(float scale, bool animation) {
    SetContentScale(scale);
    if (!animation) TargetScale_ = ContentScale();
}

Vector2 ScrollRectOriginal::ContentPosition() const {
    RectTransform* content = Content_.Get();
    return content ? content->AnchoredPosition() : Vector2();
}

// `scaled` means the centre is already multiplied by the content's scale. An unscaled centre of
// (100, 50) at scale 2 gives the position (-200, -100). Nothing is clamped here; a position out of
// bounds is pulled back by ElasticReturn.
void ScrollRectOriginal::SetContentCenter(Vector2 center, bool scaled) {
    RectTransform* content = Content_.Get();
    if (!content) return;
    content->SetAnchoredPosition(-center * (scaled ? 1.0f : ContentScale()));
}

void ScrollRectOriginal::SetContentCenter(Vector2 center, bool scaled, float duration,
                                          tween::Ease ease) {
    RectTransform* content = Content_.Get();
    if (!content) return;
    Vector2 target = -center * (scaled ? 1.0f : ContentScale());
    Vector2 half = ContentBounds();
    // Clamped so that the tween does not aim at a place ElasticReturn would pull it away from:
    // with a half range of 150, a target of -200 becomes -150.
    target.x = engine::Math::Clamp(target.x, -half.x, half.x);
    target.y = engine::Math::Clamp(target.y, -half.y, half.y);
    // Two tweens running at once would both write the position.
    tween::Kill(TweenTarget(*content));
    // The tween's target check drops it if the content goes, so the raw pointer is safe.
    tween::To<Vector2>([content] { return content->AnchoredPosition(); },
                       [content](const Vector2& p) { content->SetAnchoredPosition(p); }, target,
                       duration)
        .SetEase(ease)
        .SetTarget(TweenTarget(*content));
}

// Keeps the content point `scaleCenter` where it is on screen by moving the content against its
// growth: going from 1 to 1.5 around (100, 0) shifts the position by -50. The shift uses the
// clamped scale, so at a limit nothing moves. TargetScale_ is left to the caller.
void ScrollRectOriginal::SetScale(float scale, Vector2 scaleCenter) {
    RectTransform* content = Content_.Get();
    if (!content) return;
    float old = ContentScale();
    float clamped = engine::Math::Clamp(scale, ScaleMin_, ScaleMax_);
    SetContentScale(clamped);
    content->SetAnchoredPosition(content->AnchoredPosition() - scaleCenter * (clamped - old));
}

const engine::Rect& ScrollRectOriginal::ViewportRect() {
    // Taken once and kept; a zero rectangle means the layout had not given it a size yet.
    if (viewportRect_ == engine::Rect()) {
        // Without a viewport set, this component's own rectangle serves.
        RectTransform* viewport = Viewport_ ? Viewport_.Get() : GetRectTransform();
        if (viewport) viewportRect_ = viewport->GetRect();
    }
    return viewportRect_;
}

// Half the range the anchored position may cover around zero. Content 1000 wide at scale 2 in a
// view of 800 gives (2000 - 800) / 2 = 600 to either side; content smaller than the view gives 0
// and rests centred. With ExpandSize_ the view is not subtracted, giving 1000.
Vector2 ScrollRectOriginal::ContentBounds() {
    RectTransform* content = Content_.Get();
    if (!content) return {};
    float scale = ContentScale();
    engine::Rect rect = content->GetRect();
    float w = rect.width * scale;
    float h = rect.height * scale;
    if (!ExpandSize_) {
        const engine::Rect& view = ViewportRect();
        w = std::max(w - view.width, 0.0f);
        h = std::max(h - view.height, 0.0f);
    }
    return {w / 2, h / 2};
}

rx::Observable<float> ScrollRectOriginal::OnChangeContentScale() const {
    engine::Ref<ScrollRectOriginal> self(const_cast<ScrollRectOriginal*>(this));
    // Once the view is gone the last scale stands, so the stream falls silent.
    auto last = std::make_shared<float>(ContentScale());
    return rx::EveryValueChanged([self, last] {
        if (self) *last = self->ContentScale();
        return *last;
    });
}

// The delay gives a second tap time to set DoubleTapFlag_ before the first is let through: with an
// interval of 0.3, a second tap at 0.2 suppresses the first when it comes due at 0.3. The interval
// is read when the stream is made, so later changes do not affect it.
rx::Observable<Vector2> ScrollRectOriginal::OnTapWithoutDoubleTap() const {
    engine::Ref<ScrollRectOriginal> self(const_cast<ScrollRectOriginal*>(this));
    return TapSubject_.AsObservable()
        .Delay(DoubleTapInterval_)
        .Where([self](const Vector2&) {
            return self && !self->DoubleTapFlag_ && self->GetNode()->ActiveSelf();
        })
        .Share();
}

void ScrollRectOriginal::OnInitializePotentialDrag(PointerEventData&) {
    // A touch stops the coasting.
    Velocity_ = Vector2();
}

// Keeps ids rather than records; FindDragRecords looks the data up afresh each frame.
void ScrollRectOriginal::OnBeginDrag(PointerEventData& data) {
    if (std::find(DragPointerIds_.begin(), DragPointerIds_.end(), data.pointerId) ==
        DragPointerIds_.end())
        DragPointerIds_.push_back(data.pointerId);
}

void ScrollRectOriginal::OnDrag(PointerEventData&) {
    // The movement is read once per frame in LateUpdate.
}

void ScrollRectOriginal::OnEndDrag(PointerEventData& data) {
    DragPointerIds_.erase(
        std::remove(DragPointerIds_.begin(), DragPointerIds_.end(), data.pointerId),
        DragPointerIds_.end());
    auto pinch = std::find(PinchId_.begin(), PinchId_.end(), data.pointerId);
    // A finger that took part in a pinch during its drag gives no fling when lifted; it is only
    // forgotten.
    if (pinch == PinchId_.end()) {
        // The last three frames' displacement, used as a per-second speed.
        Vector3 moved = PositionOld_[0] - PositionOld_[3];
        // Twelve units moved at a multiplier of 10 coast at 120 units per second.
        Velocity_ = Vector2(moved.x, moved.y) * VelocityMultiplier_;
    } else {
        PinchId_.erase(pinch);
    }
}

void ScrollRectOriginal::OnPointerClick(PointerEventData& data) {
    // The release of a drag is not a tap.
    if (data.dragging) return;
    float distance = DoubleTapDistance_;
    // A tap starts a new sequence when it comes from another pointer, too late or too far from the
    // previous one. Distances are compared squared, which saves a root.
    bool single = data.pointerId != LastTapId_ ||
                  data.clickTime > LastTapTime_ + DoubleTapInterval_ ||
                  (data.position - LastTapPosition_).SqrMagnitude() > distance * distance;
    if (single) {
        DoubleTapFlag_ = false;
        TapSubject_.OnNext(data.position);
    } else if (!DoubleTapFlag_) {
        // The flag limits a sequence to one zoom: a third quick tap neither zooms nor emits, it
        // only renews the last tap's time and place.
        RectTransform* content = Content_.Get();
        if (Interactable_ && DoubleTapZoomEnable_ && content) {
            // With limits 1 and 3, a scale of 2.5 is nearer the maximum and goes to 1, while 2 is
            // equally far from both and goes to 3.
            float scale = ContentScale();
            // Halfway zooms in.
            TargetScale_ =
                std::fabs(ScaleMax_ - scale) < std::fabs(scale - ScaleMin_) ? ScaleMin_ : ScaleMax_;
            Vector2 local;
            // If the conversion fails, the previous zoom centre stays.
            if (content->ScreenPointToLocalPoint(data.position, local)) TargetScaleCenter_ = local;
        }
        // Set even when zooming is off, so OnTapWithoutDoubleTap still holds back the pair.
        DoubleTapFlag_ = true;
    }
    LastTapId_ = data.pointerId;
    LastTapPosition_ = data.position;
    LastTapTime_ = data.clickTime;
}

void ScrollRectOriginal::OnEnable() {
    DragPointerIds_.clear();
    PinchId_.clear();
    // Stands for no pointer, so the first tap after enabling counts as single.
    LastTapId_ = INT_MAX;
    // Starts with the target at the present scale, so enabling sets off no zoom.
    TargetScale_ = ContentScale();
}

void ScrollRectOriginal::OnDisable() {
    DragPointerIds_.clear();
    PinchId_.clear();
}

void ScrollRectOriginal::LateUpdate() {
    RectTransform* content = Content_.Get();
    if (!content) return;
    float dt = engine::Time::DeltaTime();

    FindDragRecords();
    // A frame either zooms or pans; Drag runs only when Pinch declines.
    if (!Pinch(*content)) Drag(*content);

    TargetScale_ = engine::Math::Clamp(TargetScale_, ScaleMin_, ScaleMax_);
    float scale = ContentScale();
    // ScaleRate_ is the share of the gap left after one second, which makes the easing independent
    // of the frame rate. At a rate of 0.01 and a step of 0.5 s a tenth remains, so a scale of 1
    // with target 2 becomes 1.9. Gaps up to 0.0001 are left alone.
    if (std::fabs(scale - TargetScale_) > 0.0001f)
        SetScale(scale + (1 - std::pow(ScaleRate_, dt)) * (TargetScale_ - scale),
                 TargetScaleCenter_);

    ElasticReturn(*content, dt);

    // DecelerationRate_ is the share of speed kept per second: 0.25 over half a second halves it.
    // Below about 0.32 units per second (squared 0.1) the content stops.
    Velocity_ *= std::pow(DecelerationRate_, dt);
    if (Velocity_.SqrMagnitude() < 0.1f) Velocity_ = Vector2();
    if (Velocity_.x != 0 || Velocity_.y != 0)
        content->SetAnchoredPosition(content->AnchoredPosition() + Velocity_ * dt);

    // Shifted from the oldest end, so no entry is overwritten before it is copied. The newest is
    // stored after all of this frame's movement.
    PositionOld_[3] = PositionOld_[2];
    PositionOld_[2] = PositionOld_[1];
    PositionOld_[1] = PositionOld_[0];
    PositionOld_[0] = content->LocalPosition();
}

void ScrollRectOriginal::ElasticReturn(RectTransform& content, float dt) {
    Vector2 half = ContentBounds();
    Vector2 position = content.AnchoredPosition();
    // Stays zero inside the bounds. With a half range of 100, a position of 130 gives -30.
    Vector2 correction;
    if (position.x < -half.x) correction.x += -half.x - position.x;
    if (position.x > half.x) correction.x += half.x - position.x;
    if (position.y < -half.y) correction.y += -half.y - position.y;
    if (position.y > half.y) correction.y += half.y - position.y;
    if (correction.SqrMagnitude() < 1e-10f) return;
    // The spring's last hundredth of a unit is invisible: arrive, so that the content (and the
    // picture) comes to rest instead of creeping for seconds.
    if (correction.SqrMagnitude() < 1e-4f) {
        content.SetAnchoredPosition(position + correction);
        return;
    }
    // Each frame's spring starts again from the coasting velocity; the spring's own velocity
    // is not kept.
    Vector2 velocity = Velocity_;
    content.SetAnchoredPosition(
        engine::SmoothDamp(position, position + correction, velocity, Elasticity_, dt));
}

void ScrollRectOriginal::FindDragRecords() {
    // Rebuilt every frame, so Pinch and Drag never use a record pointer from an earlier frame.
    dragRecords_.clear();
    const engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return;
    for (int id : DragPointerIds_) {
        const PointerEventData* data = events->GetPointerData(id);
        // A record gone, or one now dragging something else, moves nothing here.
        if (data && data->dragging && data->pointerDrag.Get() == GetNode())
            dragRecords_.push_back(data);
    }
}

void ScrollRectOriginal::Drag(RectTransform& content) {
    Vector2 best;
    float bestSqr = 0;
    float scale = ContentScale();
    for (const PointerEventData* data : dragRecords_) {
        if (data->delta.SqrMagnitude() < 1e-10f) continue;
        Vector2 from, to;
        if (!content.ScreenPointToLocalPoint(data->position - data->delta, from) ||
            !content.ScreenPointToLocalPoint(data->position, to))
            continue;
        // The points are in the content's own units, so the scale turns their difference into
        // movement of the content: 10 local units at scale 2 move it by 20.
        Vector2 move = (to - from) * scale;
        if (!Horizontal_) move.x = 0;
        if (!Vertical_) move.y = 0;
        if (!Interactable_) move = Vector2();
        // Only the largest movement applies, never a sum: fingers moving alike pan once.
        float sqr = move.SqrMagnitude();
        if (sqr > bestSqr) {
            best = move;
            bestSqr = sqr;
        }
    }
    if (bestSqr <= 0) return;
    Vector3 position = content.LocalPosition();
    content.SetLocalPosition({position.x + best.x, position.y + best.y, position.z});
}

// Returns true only when it has zoomed; on false the caller pans instead.
bool ScrollRectOriginal::Pinch(RectTransform& content) {
    if (!Interactable_ || !PinchZoomEnable_ || dragRecords_.size() < 2) return false;

    pinchScratch_.clear();
    for (const PointerEventData* data : dragRecords_)
        if (data->pointerId >= 0 && data->delta.SqrMagnitude() >= kPinchMinSqrDelta)
            pinchScratch_.push_back(data);
    if (pinchScratch_.size() < 2) return false;
    // The two longest movements make the pinch. The stable sort keeps equal ones in drag order.
    std::stable_sort(pinchScratch_.begin(), pinchScratch_.end(),
                     [](const PointerEventData* a, const PointerEventData* b) {
                         return a->delta.SqrMagnitude() > b->delta.SqrMagnitude();
                     });
    const PointerEventData& a = *pinchScratch_[0];
    const PointerEventData& b = *pinchScratch_[1];

    float sqrA = a.delta.SqrMagnitude();
    float sqrB = b.delta.SqrMagnitude();
    float lengths = std::sqrt(sqrA * sqrB);
    if (lengths < 1e-15f) return false;
    // Movements of (10, 0) and (-6, 0) give -60 / 60 = -1, directly opposed. The clamp absorbs
    // rounding beyond that range.
    float cos = engine::Math::Clamp(Vector2::Dot(a.delta, b.delta) / lengths, -1.0f, 1.0f);
    if (cos > kPinchMaxCos) return false;

    Vector2 mid = (a.position + b.position) * 0.5f;
    // Positive when the finger is farther from the present midpoint than a frame ago. With fingers
    // at 0 and 100, the right one having moved by +10 gives 50 * 50 - 40 * 40 = 900.
    auto spread = [&mid](const PointerEventData& d) {
        return (d.position - mid).SqrMagnitude() - (d.position - d.delta - mid).SqrMagnitude();
    };
    float spreadA = spread(a);
    float spreadB = spread(b);
    float sign;
    // Both fingers must move away from the midpoint or both towards it; anything else is no pinch.
    if (spreadA > 0 && spreadB > 0)
        sign = 1;
    else if (spreadA < 0 && spreadB < 0)
        sign = -1;
    else
        return false;

    Vector2 center;
    // Taken before the scale changes, since the conversion depends on the content's present
    // transform.
    if (!content.ScreenPointToLocalPoint(mid, center)) return false;
    // The longer movement sets the step: 10 pixels at a rate of 0.005 change the scale by 5
    // percent, from 2 to 2.1 when spreading.
    float scale = ContentScale() * (1 + sign * std::sqrt(std::max(sqrA, sqrB)) * PinchZoomRate_);
    SetScale(scale, center);
    // Unclamped: the per-frame clamp brings it to the limit the scale already has, so no zoom
    // animation follows a pinch.
    TargetScale_ = scale;

    // Remembered until the finger lifts, so that OnEndDrag gives it no fling.
    for (const PointerEventData* d : {&a, &b})
        if (std::find(PinchId_.begin(), PinchId_.end(), d->pointerId) == PinchId_.end())
            PinchId_.push_back(d->pointerId);
    return true;
}

}  // namespace game
