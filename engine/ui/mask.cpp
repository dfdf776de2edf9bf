/*
 * Each change that can alter the picture marks the engine dirty, whether it comes from the setter
 * or from switching the mask on or off.
 */
#include "engine/ui/mask.h"

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/ui/graphic.h"

namespace engine {
void Mask::Reflect(Reflector& r) {
    CanvasElement::Reflect(r);
    r.Field("ShowMaskGraphic", showMaskGraphic_);
}

void Mask::SetShowMaskGraphic(bool value) {
    if (showMaskGraphic_ == value) return;
    showMaskGraphic_ = value;
    Engine::MarkDirty();
}

Graphic* Mask::GetGraphic() const {
    return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr;
}

// The graphic is looked up on each call, so adding or disabling one takes effect at the next
// query.
bool Mask::MaskEnabled() const {
    const Graphic* g = GetGraphic();
    return IsActiveAndEnabled() && g && g->IsActiveAndEnabled();
}

void Mask::OnEnable() {
    Engine::MarkDirty();
}
void Mask::OnDisable() {
    Engine::MarkDirty();
}

}  // namespace engine
