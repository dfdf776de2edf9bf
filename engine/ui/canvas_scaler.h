#pragma once
// Scales a root canvas to its surface. With ScaleWithScreenSize the canvas keeps the reference
// resolution's proportions in canvas units: the scale interpolates, in log space, between
// fitting the width (MatchWidthOrHeight 0) and fitting the height (1); Expand and Shrink pick
// the smaller or larger of the two fits. ConstantPixelSize uses ScaleFactor as it is.

#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

class Canvas;

class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)

  public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    void Reflect(Reflector& r) override;

    ScaleMode UiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode mode);
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value);

    // Applies the scale to the canvas on this node (root canvases only).
    void Handle();

    // The scale for a surface of `surface` pixels.
    static float ComputeScale(Vector2 surface, Vector2 reference, ScreenMatchMode mode,
                              float match);

  protected:
    void OnEnable() override { Handle(); }
    void Update() override { Handle(); }
    void OnDisable() override;

  private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{1080, 1920};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
    float referencePixelsPerUnit_ = 100;
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static std::vector<std::string_view> Get() {
        return {"ConstantPixelSize", "ScaleWithScreenSize"};
    }
};
template <>
struct EnumNames<CanvasScaler::ScreenMatchMode> {
    static std::vector<std::string_view> Get() {
        return {"MatchWidthOrHeight", "Expand", "Shrink"};
    }
};

}  // namespace engine
