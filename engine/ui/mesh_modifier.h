#pragma once
// Mesh modifiers: components that rewrite a graphic's vertices before they are cached.
//
// A graphic builds its mesh in its own rectangle's space as a triangle list, six vertices per
// quad; a text gives one quad per glyph in text order, and the vertices 0 and 3 of a quad are
// opposite corners. Every enabled modifier on the graphic's node runs, in component order, each
// time the mesh is rebuilt; the result is cached until the graphic is dirtied again, so a
// modifier whose settings change must call SetGraphicDirty().

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/component_registry.h"

namespace engine {

class Graphic;

struct UiVertex {
    Vector3 position;
    Color color = Color::White();
    // Texture coordinates with v = 0 at the picture's top row.
    Vector2 uv0;
};

class IMeshModifier {
  public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(std::vector<UiVertex>& vertices) = 0;
};

// A modifier component; switching it on or off rebuilds the graphic's mesh.
class MeshEffect : public Component, public IMeshModifier {
    ENGINE_COMPONENT(MeshEffect)

  public:
    // The graphic on this node, or null.
    Graphic* GetGraphic() const;
    // Asks the graphic for a new mesh; call it from every setter that changes the result.
    void SetGraphicDirty() const;

  protected:
    void OnEnable() override { SetGraphicDirty(); }
    void OnDisable() override { SetGraphicDirty(); }
};

}  // namespace engine
