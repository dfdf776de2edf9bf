#pragma once
// The pan-and-zoom view of the map: one content rectangle that one finger drags, two fingers
// pinch about the point between them, and a double tap zooms fully in or out about the tapped
// point. Released drags coast; content pushed out of bounds springs back. Single taps are
// reported, and the content scale is published so that dragged pieces follow the zoom.
//
// The content's pivot and anchors must be at the centre of the viewport: bounds are measured
// from that centre. The content scale is uniform (its local x scale).
//
// Pointer events come from the UI event system; the view keeps the live records of its
// dragging pointers and reads their per-frame movement in LateUpdate, after every other
// component's Update and the tweens, so it sees the frame's final positions.
//
// Tweens on the content use the content rectangle's InstanceId as their target, so callers
// that tween the content themselves and the animated SetContentCenter stop each other.

#include <array>
#include <climits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "tween/ease.h"

namespace game {

class ScrollRectOriginal : public engine::Component,
                           public engine::IInitializePotentialDragHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler,
                           public engine::IPointerClickHandler {
    ENGINE_COMPONENT(ScrollRectOriginal)

  public:
    ScrollRectOriginal();
    ~ScrollRectOriginal() override;

    void Reflect(engine::Reflector& r) override;

    // Settings.
    // The visible area; the component's own rectangle when none is set.
    engine::RectTransform* Viewport() const { return Viewport_.Get(); }
    void SetViewport(engine::RectTransform* viewport) { Viewport_ = viewport; }
    engine::RectTransform* Content() const { return Content_.Get(); }
    void SetContent(engine::RectTransform* content) { Content_ = content; }
    // False: drags, pinches and double taps move and zoom nothing; taps are still reported.
    bool Interactable() const { return Interactable_; }
    void SetInteractable(bool value) { Interactable_ = value; }
    bool Horizontal() const { return Horizontal_; }
    void SetHorizontal(bool value) { Horizontal_ = value; }
    bool Vertical() const { return Vertical_; }
    void SetVertical(bool value) { Vertical_ = value; }
    // Lets the viewport centre reach the content's edges.
    bool ExpandSize() const { return ExpandSize_; }
    void SetExpandSize(bool value) { ExpandSize_ = value; }
    float VelocityMultiplier() const { return VelocityMultiplier_; }
    void SetVelocityMultiplier(float value) { VelocityMultiplier_ = value; }
    // Fraction of the coasting speed left after one second.
    float DecelerationRate() const { return DecelerationRate_; }
    void SetDecelerationRate(float value) { DecelerationRate_ = value; }
    // Smoothing time, in seconds, of the spring back into bounds.
    float Elasticity() const { return Elasticity_; }
    void SetElasticity(float value) { Elasticity_ = value; }
    float ScaleMin() const { return ScaleMin_; }
    void SetScaleMin(float value) { ScaleMin_ = value; }
    float ScaleMax() const { return ScaleMax_; }
    void SetScaleMax(float value) { ScaleMax_ = value; }
    // Fraction of the remaining scale difference left after one second of a zoom animation.
    float ScaleRate() const { return ScaleRate_; }
    void SetScaleRate(float value) { ScaleRate_ = value; }
    bool PinchZoomEnable() const { return PinchZoomEnable_; }
    void SetPinchZoomEnable(bool value) { PinchZoomEnable_ = value; }
    // Zoom per pixel of finger movement.
    float PinchZoomRate() const { return PinchZoomRate_; }
    void SetPinchZoomRate(float value) { PinchZoomRate_ = value; }
    bool DoubleTapZoomEnable() const { return DoubleTapZoomEnable_; }
    void SetDoubleTapZoomEnable(bool value) { DoubleTapZoomEnable_ = value; }
    float DoubleTapInterval() const { return DoubleTapInterval_; }
    void SetDoubleTapInterval(float seconds) { DoubleTapInterval_ = seconds; }
    // Screen pixels.
    float DoubleTapDistance() const { return DoubleTapDistance_; }
    void SetDoubleTapDistance(float pixels) { DoubleTapDistance_ = pixels; }

    // Run-time state.
    // Coasting velocity, content-parent units per second.
    engine::Vector2 Velocity() const { return Velocity_; }
    void SetVelocity(engine::Vector2 velocity) { Velocity_ = velocity; }
    // The content's local position at the end of each of the last four frames, newest first.
    const std::array<engine::Vector3, 4>& PositionOld() const { return PositionOld_; }
    // The ids of the pointers dragging on the view, in drag order. Their records are looked up
    // in the event system each frame, never held: a record may go between two frames.
    const std::vector<int>& DragPointerIds() const { return DragPointerIds_; }
    // Pointers that took part in a pinch since they went down: their release does not coast.
    const std::vector<int>& PinchId() const { return PinchId_; }
    int LastTapId() const { return LastTapId_; }
    engine::Vector2 LastTapPosition() const { return LastTapPosition_; }
    double LastTapTime() const { return LastTapTime_; }
    float TargetScale() const { return TargetScale_; }
    void SetTargetScale(float scale) { TargetScale_ = scale; }
    // Content-local point kept fixed on screen while the scale moves toward TargetScale.
    engine::Vector2 TargetScaleCenter() const { return TargetScaleCenter_; }
    void SetTargetScaleCenter(engine::Vector2 center) { TargetScaleCenter_ = center; }
    bool DoubleTapFlag() const { return DoubleTapFlag_; }

    // Pointers dragging on the view.
    int TouchCount() const { return static_cast<int>(DragPointerIds_.size()); }
    // The content's size delta.
    engine::Vector2 ContentSize() const;
    void SetContentSize(engine::Vector2 size);
    // The content's local x scale (1 without a content); writing sets (s, s, 1).
    float ContentScale() const;
    void SetContentScale(float scale);
    // Writes the scale at once. Without `animation` the zoom target follows, so nothing
    // animates; with it the per-frame zoom moves the scale back toward the old target.
    void SetContentScale(float scale, bool animation);
    // The content's anchored position.
    engine::Vector2 ContentPosition() const;
    // Puts the content-local point `center` (already in scaled units when `scaled`) at the
    // viewport centre at once, unclamped.
    void SetContentCenter(engine::Vector2 center, bool scaled = false);
    // The same target clamped to the bounds, reached by a tween after stopping every tween on
    // the content.
    void SetContentCenter(engine::Vector2 center, bool scaled, float duration, tween::Ease ease);

    // Zooms to `scale` (clamped to the limits) keeping the content-local point `scaleCenter`
    // where it is on screen.
    void SetScale(float scale, engine::Vector2 scaleCenter);
    // Half the range of the anchored position on each axis at the current scale: in bounds is
    // [-x, x] by [-y, y].
    engine::Vector2 ContentBounds();

    // The scale at subscription, then whenever it differs from the previous frame's (polled
    // once per frame).
    rx::Observable<float> OnChangeContentScale() const;
    // Screen position of every single tap (the second tap of a double tap is not one).
    rx::Observable<engine::Vector2> OnTap() const { return TapSubject_.AsObservable(); }
    // Each single tap DoubleTapInterval seconds later, unless a double tap followed or the
    // view's node is inactive by then. Shared while subscribed; each call builds a new one.
    rx::Observable<engine::Vector2> OnTapWithoutDoubleTap() const;

    void OnInitializePotentialDrag(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    // True when the frame's movement was a pinch (then the drag does not apply).
    // Fills dragRecords_ with this frame's records of the dragging pointers.
    void FindDragRecords();
    bool Pinch(engine::RectTransform& content);
    void Drag(engine::RectTransform& content);
    void ElasticReturn(engine::RectTransform& content, float dt);
    const engine::Rect& ViewportRect();

    engine::Ref<engine::RectTransform> Viewport_;
    engine::Ref<engine::RectTransform> Content_;
    bool Interactable_ = true;
    bool Horizontal_ = true;
    bool Vertical_ = true;
    bool ExpandSize_ = false;
    float VelocityMultiplier_ = 1;
    float DecelerationRate_ = 0.1f;
    float Elasticity_ = 0.1f;
    float ScaleMin_ = 0.25f;
    float ScaleMax_ = 4;
    float ScaleRate_ = 0.01f;
    bool PinchZoomEnable_ = false;
    float PinchZoomRate_ = 0.01f;
    bool DoubleTapZoomEnable_ = false;
    float DoubleTapInterval_ = 1;
    float DoubleTapDistance_ = 32;

    engine::Vector2 Velocity_;
    std::array<engine::Vector3, 4> PositionOld_{};
    std::vector<int> DragPointerIds_;
    std::vector<int> PinchId_;
    rx::Subject<engine::Vector2> TapSubject_;
    engine::Rect viewportRect_;
    int LastTapId_ = INT_MAX;
    engine::Vector2 LastTapPosition_;
    double LastTapTime_ = 0;
    float TargetScale_ = 1;
    engine::Vector2 TargetScaleCenter_;
    bool DoubleTapFlag_ = false;

    // This frame's live records of DragPointerIds_, still dragging this view; reused each frame.
    std::vector<const engine::PointerEventData*> dragRecords_;
    std::vector<const engine::PointerEventData*> pinchScratch_;  // reused every frame
};

}  // namespace game
