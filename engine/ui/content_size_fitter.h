#pragma once
// Sizes its own rectangle to what its layout elements ask for (a group's content, a text's
// length), per axis. Disabled, it leaves the rectangle at its last size.

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutSelfController {
    ENGINE_COMPONENT(ContentSizeFitter)

  public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    void Reflect(Reflector& r) override;

    FitMode HorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode v);
    FitMode VerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode v);

    void SetLayoutHorizontal() override { FitAlongAxis(0); }
    void SetLayoutVertical() override { FitAlongAxis(1); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void FitAlongAxis(int axis);
    void SetDirty();

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

template <>
struct EnumNames<ContentSizeFitter::FitMode> {
    static std::vector<std::string_view> Get() {
        return {"Unconstrained", "MinSize", "PreferredSize"};
    }
};

}  // namespace engine
