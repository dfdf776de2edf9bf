#pragma once
// The common base of the components the canvas walk looks at (graphics, canvases, canvas
// groups, masks). The walk visits every node of every canvas each frame; one cast per
// component to this base, then a switch on the kind, keeps that visit cheap.

#include "engine/core/component.h"

namespace engine {

class CanvasElement : public Component {
  public:
    enum class Kind { Graphic, Canvas, CanvasGroup, RectMask2D, Mask };
    virtual Kind ElementKind() const = 0;
};

}  // namespace engine
