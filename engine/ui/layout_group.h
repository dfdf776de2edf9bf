#pragma once
// Layout groups: components that place and size the children of their rectangle.
//
// A group is also a layout element: its min/preferred/flexible sizes are what its children
// need (plus padding), so groups nest and a content size fitter can size a group to its
// content. Children that are inactive, have no rectangle or ask to be ignored are left alone.
//
// Placed children are anchored to the group's top-left corner on each controlled axis and
// measured from there: x to the right of the left padding, y down from the top padding.
// A disabled group controls nothing: its children keep the places and sizes it gave them.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"  // TextAnchor and its scene names

namespace engine {

// Padding in canvas units.
struct RectOffset {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;

    int Horizontal() const { return Left + Right; }
    int Vertical() const { return Top + Bottom; }
    bool operator==(const RectOffset&) const = default;
    void Reflect(Reflector& r) {
        r.Field("Left", Left);
        r.Field("Right", Right);
        r.Field("Top", Top);
        r.Field("Bottom", Bottom);
    }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
    ENGINE_COMPONENT(LayoutGroup)

  public:
    void Reflect(Reflector& r) override;

    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& v) { SetProperty(padding_, v); }
    // Where children sit when they do not fill the group.
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor v) { SetProperty(childAlignment_, v); }

    // Collects the children to place; the other passes use that list, so the four passes of a
    // rebuild always run in order (the rebuilder does so).
    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_.x; }
    float PreferredWidth() const override { return totalPreferred_.x; }
    float FlexibleWidth() const override { return totalFlexible_.x; }
    float MinHeight() const override { return totalMin_.y; }
    float PreferredHeight() const override { return totalPreferred_.y; }
    float FlexibleHeight() const override { return totalFlexible_.y; }
    int LayoutPriority() const override { return 0; }

    // The children placed by the last rebuild (valid until the end of that frame).
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

    RectTransform* Rect() const { return GetRectTransform(); }
    float GetTotalMinSize(int axis) const { return axis == 0 ? totalMin_.x : totalMin_.y; }
    float GetTotalPreferredSize(int axis) const {
        return axis == 0 ? totalPreferred_.x : totalPreferred_.y;
    }
    float GetTotalFlexibleSize(int axis) const {
        return axis == 0 ? totalFlexible_.x : totalFlexible_.y;
    }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Offset from the group's edge (left, or top for y) of a block `requiredSpaceWithoutPadding`
    // long, placed by the child alignment in the padded rectangle.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1: left/centre/right for x, top/middle/bottom for y.
    float GetAlignmentOnAxis(int axis) const;
    // Puts the child's edge `pos` from the group's left (x) or top (y) edge; the size on that
    // axis becomes `size` (or stays as it is), scaled by `scaleFactor` for the position.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size,
                                  float scaleFactor = 1.0f);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

    // Property setters re-lay out only on a real change.
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();

    std::vector<RectTransform*> rectChildren_;

  private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    Vector2 totalMin_;
    Vector2 totalPreferred_;
    Vector2 totalFlexible_;
};

// A row or a column of children: the shared algorithm of the horizontal and vertical groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup)

  public:
    void Reflect(Reflector& r) override;

    float Spacing() const { return spacing_; }
    void SetSpacing(float v) { SetProperty(spacing_, v); }
    // Children share out the leftover space even when they ask for no flexible size.
    bool ChildForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) { SetProperty(childForceExpandWidth_, v); }
    bool ChildForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) { SetProperty(childForceExpandHeight_, v); }
    // The group sets the children's sizes from their layout elements; otherwise their own
    // sizes are kept and only positions are set.
    bool ChildControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool v) { SetProperty(childControlWidth_, v); }
    bool ChildControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool v) { SetProperty(childControlHeight_, v); }
    // Children's local scale counts in their footprint.
    bool ChildScaleWidth() const { return childScaleWidth_; }
    void SetChildScaleWidth(bool v) { SetProperty(childScaleWidth_, v); }
    bool ChildScaleHeight() const { return childScaleHeight_; }
    void SetChildScaleHeight(bool v) { SetProperty(childScaleHeight_, v); }
    // Last child first.
    bool ReverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool v) { SetProperty(reverseArrangement_, v); }

  protected:
    // Totals along one axis; `isVertical` is the group's direction.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                       float& min, float& preferred, float& flexible) const;

    float spacing_ = 0;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childScaleWidth_ = false;
    bool childScaleHeight_ = false;
    bool reverseArrangement_ = false;
};

}  // namespace engine
