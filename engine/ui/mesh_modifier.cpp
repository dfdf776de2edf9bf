/*
 * Reaches the graphic on the modifier's own node to dirty its vertices, and does nothing without
 * one.
 */
#include "engine/ui/mesh_modifier.h"

#include "engine/core/node.h"
#include "engine/ui/graphic.h"

namespace engine {
Graphic* MeshEffect::GetGraphic() const {
    return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr;
}

void MeshEffect::SetGraphicDirty() const {
    if (Graphic* g = GetGraphic()) g->SetVerticesDirty();
}

}  // namespace engine
