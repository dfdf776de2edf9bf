/*
 * Marks the engine dirty whenever the mask switches on or off.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/core/engine.h"

namespace engine {
void RectMask2D::OnEnable() {
    Engine::MarkDirty();
}
void RectMask2D::OnDisable() {
    Engine::MarkDirty();
}

}  // namespace engine
