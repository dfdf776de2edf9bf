/*
 * Works out a scale factor from the surface size and a reference resolution, or takes a fixed one,
 * and passes it to the canvas on the same node. The setters store their value and call Handle,
 * which does nothing while the scaler is disabled; Canvas::OnEnable calls it as well.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"

namespace engine {
void CanvasScaler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("UiScaleMode", scaleMode_);
    r.Field("ScaleFactor", scaleFactor_);
    r.Field("ReferenceResolution", referenceResolution_);
    r.Field("ScreenMatchMode", matchMode_);
    r.Field("MatchWidthOrHeight", match_);
    r.Field("ReferencePixelsPerUnit", referencePixelsPerUnit_);
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    Handle();
}
void CanvasScaler::SetScaleFactor(float factor) {
    scaleFactor_ = factor;
    Handle();
}
void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    referenceResolution_ = resolution;
    Handle();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    matchMode_ = mode;
    Handle();
}
void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = match;
    Handle();
}
void CanvasScaler::SetReferencePixelsPerUnit(float value) {
    referencePixelsPerUnit_ = value;
    Handle();
}

float CanvasScaler::ComputeScale(Vector2 surface, Vector2 reference, ScreenMatchMode mode,
                                 float match) {
    // Sizes that are zero, negative or NaN give a neutral scale of 1, which also keeps the
    // divisions and logarithms below defined.
    if (!(surface.x > 0 && surface.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
    const float fitWidth = surface.x / reference.x;
    const float fitHeight = surface.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand:
            // With a width fit of 2 and a height fit of 1, this gives 1, so the whole reference
            // area fits; Shrink gives 2.
            return std::min(fitWidth, fitHeight);
        case ScreenMatchMode::Shrink:
            return std::max(fitWidth, fitHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Log space, so that doubling one side and halving the other cancels out.
            const float t = Math::Clamp01(match);
            // A match of 0 follows the width and 1 the height. Fits of 4 and 1 with match 0.5 have
            // logs 2 and 0, which blend to 1, so the scale is 2.
            const float log = Math::LerpUnclamped(std::log2(fitWidth), std::log2(fitHeight), t);
            return std::exp2(log);
        }
    }
}

void CanvasScaler::Handle() {
    if (!IsActiveAndEnabled()) return;
    Canvas* canvas = GetComponent<Canvas>();
    // Nested canvases are left alone, since only a root is fitted to a surface.
    if (!canvas || !canvas->IsRootCanvas()) return;
    float scale = scaleFactor_;
    if (scaleMode_ == ScaleMode::ScaleWithScreenSize) {
        const Vector2Int surface = canvas->SurfaceSize();
        scale = ComputeScale({static_cast<float>(surface.x), static_cast<float>(surface.y)},
                             referenceResolution_, matchMode_, match_);
    }
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
    canvas->SetScaleFactor(scale);
}

void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        // Puts back the values a canvas starts with, so it does not keep the scaler's last result.
        canvas->SetReferencePixelsPerUnit(100);
        canvas->SetScaleFactor(1);
    }
}

}  // namespace engine
