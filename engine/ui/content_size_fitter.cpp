/*
 * Sizes a node's rectangle to its measured minimum or preferred size, one axis at a time. The
 * setters and enabling leave the size alone and mark the rectangle for a layout rebuild;
 * FitAlongAxis does the resizing when the layout calls SetLayoutHorizontal or SetLayoutVertical.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/rect_transform.h"

namespace engine {
void ContentSizeFitter::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("HorizontalFit", horizontalFit_);
    r.Field("VerticalFit", verticalFit_);
}

void ContentSizeFitter::SetHorizontalFit(FitMode v) {
    if (horizontalFit_ == v) return;
    horizontalFit_ = v;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode v) {
    if (verticalFit_ == v) return;
    verticalFit_ = v;
    SetDirty();
}

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::Register(this);
    SetDirty();
}

void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::Unregister(this);
    // Goes to the rebuilder directly, because SetDirty returns early for a component that is not
    // active and enabled.
    if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void ContentSizeFitter::SetDirty() {
    if (!IsActiveAndEnabled()) return;
    if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void ContentSizeFitter::FitAlongAxis(int axis) {
    RectTransform* rect = GetRectTransform();
    FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    // An unconstrained axis keeps whatever size it already has.
    if (!rect || fit == FitMode::Unconstrained) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                         : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
