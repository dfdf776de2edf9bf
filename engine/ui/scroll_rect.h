#pragma once
// The standard scroll view: a content rectangle dragged inside a viewport, with inertia, an
// elastic or clamped edge, and normalized positions (0 = left/bottom, 1 = right/top).
//
// Drags move the content by the pointer's local movement since the drag began, so the content
// stays under the finger however many frames the event system skips. Out of bounds, an elastic
// view follows the finger with a rubber-band resistance and springs back in LateUpdate; a
// released drag coasts with the velocity measured while dragging.
//
// The drag handlers are virtual and the drag state is protected, so that a subclass can hand
// the drag from finger to finger (see the multi-finger scroll views of the game).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "rx/subject.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENGINE_COMPONENT(ScrollRect)

  public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect();
    ~ScrollRect() override;

    void Reflect(Reflector& r) override;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible area; the component's own rectangle when none is set.
    RectTransform* Viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    RectTransform* ViewRect() const;

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType v) { movementType_ = v; }
    // Smoothing time of the spring back, in seconds.
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float v) { elasticity_ = v; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    // Fraction of the coasting speed left after one second.
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float v) { decelerationRate_ = v; }
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }

    // Content units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool Dragging() const { return dragging_; }

    Vector2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 v);
    // 0 = content's left edge at the viewport's left edge, 1 = right edges together. A content
    // no larger than the viewport reads 0 or 1 depending on which side it overhangs.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    // 0 = bottom edges together, 1 = top edges together.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }

    // The normalized position whenever the content moved (or the bounds changed), once per
    // frame, from LateUpdate.
    rx::Observable<Vector2> OnValueChanged() const { return onValueChanged_.AsObservable(); }

    // Stops coasting.
    void StopMovement() { velocity_ = Vector2(); }

    // Bounds in the viewport's local space, as of the last update.
    Bounds ContentBounds() const { return contentBounds_; }
    Bounds ViewBounds() const { return viewBounds_; }
    // Recomputes both bounds from the current rectangles.
    void UpdateBounds() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Active, enabled and with a content.
    bool IsActive() const;
    // Moves the content on the scrolling axes only.
    virtual void SetContentAnchoredPosition(Vector2 position);
    // What must be added to the content's position (after moving it by `delta`) to bring it
    // back in bounds; zero for an unrestricted view.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalizedPositionOnAxis(float value, int axis);
    // The movement resisted past the edge: it tends to `viewSize` however far the finger goes.
    static float RubberDelta(float overStretching, float viewSize);
    // Lays out pending layouts once, so the bounds read after enabling are final.
    void EnsureLayoutHasRebuilt() const;
    void UpdatePrevData();
    // Local point of the view rectangle under a screen point; false when it cannot be mapped.
    bool ScreenToViewLocal(Vector2 screen, Vector2& local) const;

    // Drag state, readable and writable by subclasses.
    Vector2 pointerStartLocalCursor_;  // view-local point where the drag began
    Vector2 contentStartPosition_;     // content's anchored position when the drag began
    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;  // a wheel scroll happened this frame: the spring is softer

    mutable Bounds contentBounds_;
    mutable Bounds viewBounds_;
    Vector2 prevPosition_;
    Bounds prevContentBounds_;
    Bounds prevViewBounds_;
    mutable bool hasRebuiltLayout_ = false;

    rx::Subject<Vector2> onValueChanged_;

  private:
    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
};

template <>
struct EnumNames<ScrollRect::MovementType> {
    static std::vector<std::string_view> Get() { return {"Unrestricted", "Elastic", "Clamped"}; }
};

}  // namespace engine
