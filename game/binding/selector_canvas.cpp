/*
 * Hands the chosen index to SelectEnabled over a scene-configured canvas list, ignoring the other
 * two arguments.
 */
#include "game/binding/selector_canvas.h"

#include "game/binding/selector_list.h"

namespace game {
void SelectorCanvas::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("canvas", canvas_);
}

void SelectorCanvas::Set_(int index, int, bool) {
    SelectEnabled(canvas_, index);
}

}  // namespace game
