/*
 * Hands the chosen index to SelectEnabled over a scene-configured component list; option and the
 * immediate flag are ignored.
 */
#include "game/binding/selector_behaviour.h"

#include "game/binding/selector_list.h"

namespace game {
void SelectorBehaviour::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("behaviour", behaviour_);
}

void SelectorBehaviour::Set_(int index, int, bool) {
    SelectEnabled(behaviour_, index);
}

}  // namespace game
