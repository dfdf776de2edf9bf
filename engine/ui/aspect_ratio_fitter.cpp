/*
 * Shapes a RectTransform to a width / height ratio. Setters and enabling only mark the layout for
 * rebuild; the rectangle changes when UpdateRect runs, which the header also calls from the
 * horizontal layout pass.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <algorithm>

#include "engine/core/rect_transform.h"

namespace engine {
void AspectRatioFitter::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("AspectMode", aspectMode_);
    r.Field("AspectRatio", aspectRatio_);
}

void AspectRatioFitter::SetAspectMode(AspectMode v) {
    if (aspectMode_ == v) return;
    aspectMode_ = v;
    SetDirty();
}

void AspectRatioFitter::SetAspectRatio(float v) {
    v = std::max(v, 0.001f);
    if (aspectRatio_ == v) return;
    aspectRatio_ = v;
    SetDirty();
}

void AspectRatioFitter::OnEnable() {
    LayoutRebuilder::Register(this);
    SetDirty();
}

// Marks the rectangle directly, since SetDirty returns early for a component that is not active
// and enabled.
void AspectRatioFitter::OnDisable() {
    LayoutRebuilder::Unregister(this);
    if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void AspectRatioFitter::SetDirty() {
    if (!IsActiveAndEnabled()) return;
    if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void AspectRatioFitter::UpdateRect() {
    RectTransform* rect = GetRectTransform();
    if (!rect || !IsActiveAndEnabled()) return;
    // Clamped again because Reflect hands out the field itself, bypassing SetAspectRatio; the
    // ratio is a divisor below.
    float ratio = std::max(aspectRatio_, 0.001f);
    switch (aspectMode_) {
        case AspectMode::None:
            break;
        case AspectMode::WidthControlsHeight:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                            rect->GetRect().width / ratio);
            break;
        case AspectMode::HeightControlsWidth:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                            rect->GetRect().height * ratio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Stretch over the parent, centred, then take back (or add) the excess on one axis.
            Vector2 parent = rect->ParentRect().Size();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetAnchoredPosition({0, 0});
            Vector2 sd;
            bool parentWider = parent.y * ratio < parent.x;
            // With anchors at the parent's corners, the size is the parent's plus sd. For a
            // 200x100 parent and ratio 1, fitting gives sd.x = 100 - 200 = -100, so 100x100;
            // enveloping gives sd.y = 200 - 100 = 100, so 200x200.
            if (parentWider != (aspectMode_ == AspectMode::FitInParent))
                sd.y = parent.x / ratio - parent.y;
            else
                sd.x = parent.y * ratio - parent.x;
            rect->SetSizeDelta(sd);
            break;
        }
    }
}

}  // namespace engine
