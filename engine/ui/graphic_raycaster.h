#pragma once
// Finds the graphics of its canvas under a screen point, for the UI event system. It hits every
// active, enabled graphic with RaycastTarget whose rectangle contains the point, inside every
// mask above it, and not below a canvas group that stops blocking raycasts. Graphics of nested
// canvases belong to those canvases' own raycasters. Depth is the drawing order within the
// canvas pass, the sorting order that of the pass. Canvases drawn into textures take no hits.

#include <vector>

#include "engine/input/raycaster.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public Component, public Raycaster {
    ENGINE_COMPONENT(GraphicRaycaster)

  public:
    ~GraphicRaycaster() override;

    void Raycast(Vector2 screen, std::vector<RaycastHit>& hits) override;
    bool IsRaycasterActive() const override;

    Canvas* GetCanvas() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool registered_ = false;
};

}  // namespace engine
