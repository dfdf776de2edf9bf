#pragma once
// A mask shaped by the graphic on its node. The renderer has no stencil, so the shape is the
// graphic's rectangle: descendants are clipped to it like under a RectMask2D, and pointer hits
// outside it miss. Without an enabled graphic on the node the mask does nothing. With
// ShowMaskGraphic off the graphic itself is not drawn (it still takes pointer hits).

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_element.h"

namespace engine {

class Graphic;

class Mask : public CanvasElement {
    ENGINE_COMPONENT(Mask)

  public:
    Kind ElementKind() const override { return Kind::Mask; }
    void Reflect(Reflector& r) override;

    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value);
    // Enabled, with an enabled graphic on the node.
    bool MaskEnabled() const;
    Graphic* GetGraphic() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
