/*
 * Hands the bound int unchanged to each live setter.
 */
#include "game/binding/binder_setter_list.h"

namespace game {

void BinderSetterList::Write(SetterBase& target, const std::int32_t& value) {
    target.Set(value);
}

}  // namespace game
