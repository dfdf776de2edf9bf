#pragma once
// UI rectangle: a transform placed by anchors in the parent rectangle, a pivot and a size.
//
// The local position is derived: its x and y are the anchor reference point in the parent's
// rectangle plus the anchored position, so resizing a parent moves and stretches its children.
// A parent without a rectangle counts as a zero-size rectangle at its origin.

#include <array>

#include "engine/core/transform.h"

namespace engine {

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    std::string_view TypeName() const override { return "RectTransform"; }
    // AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta, LocalEulerAngles, LocalScale.
    void Reflect(Reflector& r) override;

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return pivot_; }
    // The anchored position stays, so the rectangle moves around the new pivot.
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    Vector3 AnchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, z_}; }
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Lower-left corner relative to the lower-left anchor, and upper-right to upper-right.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space: position = −pivot × size.
    Rect GetRect() const;
    Vector2 Size() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 p) override;

    // Corners in order: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The parent's rectangle, or a zero rectangle when the parent has none.
    Rect ParentRect() const;

    // Screen point (pixels, y up, origin bottom-left) to this rectangle's local plane, for
    // screen-overlay canvases (no camera). False when the plane is edge-on to the screen.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // World point to screen pixels (overlay canvases: world space is screen space).
    static Vector2 WorldToScreenPoint(Vector3 world) { return {world.x, world.y}; }

  private:
    void RectChanged();
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    float z_ = 0;
};

}  // namespace engine
