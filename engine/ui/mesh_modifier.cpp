#include "engine/ui/mesh_modifier.h"

#include "engine/core/node.h"
#include "engine/ui/graphic.h"

namespace engine {

ENGINE_REGISTER_ABSTRACT_COMPONENT(BaseMeshEffect);

Graphic* BaseMeshEffect::GetGraphic() const {
    return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr;
}

void BaseMeshEffect::SetGraphicDirty() const {
    if (Graphic* g = GetGraphic()) g->SetVerticesDirty();
}

}  // namespace engine
