#pragma once
// Keeps its rectangle at an aspect ratio (width / height): one side follows the other, or the
// rectangle fits inside (or covers) its parent, centred. Disabled, it leaves the rectangle as it
// is.

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

class AspectRatioFitter : public Component, public ILayoutSelfController {
    ENGINE_COMPONENT(AspectRatioFitter)

  public:
    enum class AspectMode {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };

    void Reflect(Reflector& r) override;

    AspectMode GetAspectMode() const { return aspectMode_; }
    void SetAspectMode(AspectMode v);
    float AspectRatio() const { return aspectRatio_; }
    // Clamped to a small positive value: a zero ratio has no height.
    void SetAspectRatio(float v);

    // Applies the ratio now.
    void UpdateRect();

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override {}

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetDirty();

    AspectMode aspectMode_ = AspectMode::None;
    float aspectRatio_ = 1;
};

template <>
struct EnumNames<AspectRatioFitter::AspectMode> {
    static std::vector<std::string_view> Get() {
        return {"None", "WidthControlsHeight", "HeightControlsWidth", "FitInParent",
                "EnvelopeParent"};
    }
};

}  // namespace engine
