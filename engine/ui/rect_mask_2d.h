#pragma once
// Clips everything below its node to its rectangle (the surface-aligned bounds of the
// rectangle's corners), intersected with the masks above it. Pointer hits outside miss. The
// node's own graphic, if any, is not clipped by it.

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_element.h"

namespace engine {

class RectMask2D : public CanvasElement {
    ENGINE_COMPONENT(RectMask2D)

  public:
    Kind ElementKind() const override { return Kind::RectMask2D; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
