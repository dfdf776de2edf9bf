/*
 * Registers the flag that makes Set use entry 0, after Component's own fields.
 */
#include "game/binding/setter_base.h"

namespace game {

void SetterBase::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("ForceIndexToZero", ForceIndexToZero_);
}

}  // namespace game
