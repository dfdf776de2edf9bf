/*
 * Walks the span in order and leaves null checks and index forcing to Apply, once per entry.
 */
#include "game/binding/setter_base_static.h"

namespace game {

void SetterBaseStatic::Set(std::span<const engine::Ref<SetterBase>> setters, int index, int option,
                           bool immediate) {
    for (const engine::Ref<SetterBase>& entry : setters)
        Apply(entry.Get(), index, option, immediate);
}

}  // namespace game
