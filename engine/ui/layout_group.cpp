/*
 * Sizes and places child rectangles in a row or a column. CalculateLayoutInputHorizontal gathers
 * the children into rectChildren_, CalcAlongAxis turns their sizes into totals for one axis, and
 * SetChildrenAlongAxis compares those totals with the group's actual size and positions each child
 * through SetChildAlongAxis. The list and the stored totals are shared between the passes, so
 * gathering comes first, and an axis must be totalled before it is placed. Property changes only
 * mark the rectangle through LayoutRebuilder.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/axis.h"

namespace engine {

// Scene references may name any group (":LayoutGroup").
void LayoutGroup::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("Padding", padding_);
    r.Field("ChildAlignment", childAlignment_);
}

void LayoutGroup::OnEnable() {
    LayoutRebuilder::Register(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    LayoutRebuilder::Unregister(this);
    // The list holds raw pointers, so it is emptied rather than left to outlive the children.
    rectChildren_.clear();
    // Lays out whatever governs this rectangle now; this group no longer takes part.
    if (RectTransform* rect = Rect()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutGroup::SetDirty() {
    // A setter on a disabled group only stores its value; OnEnable marks the layout later.
    if (!IsActiveAndEnabled()) return;
    if (RectTransform* rect = Rect()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Cleared before the node check, so a group without a node ends with an empty list, not stale
    // pointers.
    rectChildren_.clear();
    Node* node = GetNode();
    if (!node) return;
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        Node* child = node->GetChild(i);
        RectTransform* rect = child->GetRectTransform();
        // A child being destroyed can still be listed under the node; its pointer must not enter
        // the list.
        if (!rect || !child->ActiveInHierarchy() || child->IsDestroying()) continue;
        if (LayoutUtility::IsIgnored(child)) continue;
        rectChildren_.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        int axis) {
    AxisMut(totalMin_, axis) = totalMin;
    AxisMut(totalPreferred_, axis) = totalPreferred;
    AxisMut(totalFlexible_, axis) = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Reads the enum as row * 3 + column: value 5 is column 2, giving 1 on x, and row 1, giving
    // 0.5 on y.
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float available = Rect() ? AxisAt(Rect()->Size(), axis) : 0;
    // Negative when the content is too long; centre or end alignment then moves the start back
    // past the padding. With size 100, padding 10 on both sides and a block of 40, the surplus is
    // 40 and centring starts at 30.
    float surplus = available - required;
    float start = static_cast<float>(axis == 0 ? padding_.Left : padding_.Top);
    return start + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size,
                                    float scaleFactor) {
    if (!child) return;
    // Anchor this axis only to the group's left or top edge: the other axis keeps its size
    // until its own pass.
    Vector2 amin = child->AnchorMin(), amax = child->AnchorMax();
    float edge = axis == 0 ? 0.0f : 1.0f;
    AxisMut(amin, axis) = edge;
    AxisMut(amax, axis) = edge;
    child->SetAnchorMin(amin);
    child->SetAnchorMax(amax);
    // With both anchors on one edge the size delta is the size itself, so the anchors are set
    // first.
    Vector2 sd = child->SizeDelta();
    AxisMut(sd, axis) = size;
    child->SetSizeDelta(sd);
    Vector2 ap = child->AnchoredPosition();
    float pivot = AxisAt(child->Pivot(), axis);
    // The anchored position locates the pivot, and y grows upwards, hence the minus signs. On y,
    // pos 10, size 20 and pivot 0.5 give -20.
    AxisMut(ap, axis) =
        axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1.0f - pivot) * scaleFactor;
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    // The size is read before the anchors move, so a child stretched by its anchors keeps its
    // current extent.
    SetChildAlongAxis(child, axis, pos, AxisAt(child->Size(), axis));
}

// ---- rows and columns ----

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("Spacing", spacing_);
    r.Field("ChildForceExpandWidth", childForceExpandWidth_);
    r.Field("ChildForceExpandHeight", childForceExpandHeight_);
    r.Field("ChildControlWidth", childControlWidth_);
    r.Field("ChildControlHeight", childControlHeight_);
    r.Field("ChildScaleWidth", childScaleWidth_);
    r.Field("ChildScaleHeight", childScaleHeight_);
    r.Field("ReverseArrangement", reverseArrangement_);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
    if (!controlSize) {
        // Equal min and preferred sizes make the later interpolation return the child's own size.
        min = AxisAt(child->Size(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their cell grows while they keep their size.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;

    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // Across the group's direction the largest child counts; along it they add up.
    bool across = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, control, expand, min, preferred, flexible);
        if (useScale) {
            float s = AxisAt(child->LocalScale(), axis);
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after every child, so the last one is taken off. With padding 20,
    // spacing 5 and children of 30 and 50, the total is 105.
    if (!across && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps the min to preferred range from being inverted when SetChildrenAlongAxis interpolates
    // over it.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rect = Rect();
    if (!rect) return;
    float size = AxisAt(rect->Size(), axis);
    bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float alignment = GetAlignmentOnAxis(axis);
    float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    bool across = isVertical != (axis == 1);

    const std::size_t count = rectChildren_.size();
    // Reversal only changes the placing order; the totals do not depend on it.
    auto childAt = [&](std::size_t i) {
        return rectChildren_[reverseArrangement_ ? count - 1 - i : i];
    };

    if (across) {
        float inner = size - padding;
        for (std::size_t i = 0; i < count; ++i) {
            RectTransform* child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, control, expand, min, preferred, flexible);
            float scale = useScale ? AxisAt(child->LocalScale(), axis) : 1.0f;
            // The inner max keeps the upper bound from falling below min, which std::clamp
            // requires. With inner 80, size 100, min 20 and preferred 50, an inflexible child gets
            // 50 and a flexible one 80. A min above inner wins and overflows.
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required * scale);
            if (control) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                float own = AxisAt(child->Size(), axis);
                // Aligns the child inside its cell: own size 40 in a cell of 80, centred, moves it
                // by 20.
                float inCell = (required - own) * alignment;
                SetChildAlongAxis(child, axis, start + inCell, own, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? Padding().Left : Padding().Top);
    float flexMultiplier = 0;
    float totalMin = GetTotalMinSize(axis), totalPreferred = GetTotalPreferredSize(axis);
    float totalFlexible = GetTotalFlexibleSize(axis);
    // The totals include padding, so they compare with the full size.
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With nothing flexible the whole block is aligned, and GetStartOffset adds the padding
        // back itself. Otherwise the surplus is shared by weight: 60 left over 3 flexible units
        // gives 20 per unit.
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred - padding);
        else if (totalFlexible > 0)
            flexMultiplier = surplus / totalFlexible;
    }
    // Between the min and the preferred sizes the children shrink together.
    float minMaxLerp = 0;
    // Equal totals would divide by zero. With totals 100 and 200 and size 150 the factor is 0.5,
    // so a child of min 20 and preferred 60 gets 40. Below the total min the factor stays 0 and
    // children run over the edge.
    if (totalMin != totalPreferred)
        minMaxLerp = Math::Clamp01((size - totalMin) / (totalPreferred - totalMin));

    for (std::size_t i = 0; i < count; ++i) {
        RectTransform* child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, control, expand, min, preferred, flexible);
        float scale = useScale ? AxisAt(child->LocalScale(), axis) : 1.0f;
        float childSize = Math::Lerp(min, preferred, minMaxLerp) + flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float own = AxisAt(child->Size(), axis);
            float inCell = (childSize - own) * alignment;
            SetChildAlongAxis(child, axis, pos + inCell, own, scale);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child leaves its
        // unused share empty. Spacing is not scaled.
        pos += childSize * scale + spacing_;
    }
}

}  // namespace engine
