/*
 * Splits 64-bit int bindings into an abstract base, open to computed values, and a concrete type
 * that stores a ranged value.
 */
#pragma once
// Signed 64-bit bindable values.

#include <cstdint>
#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingLongBase : public BindingValueBase<std::int64_t> {
    ENGINE_COMPONENT(BindingLongBase)
};

class BindingLong : public BindingRangedValue<std::int64_t, BindingLongBase> {
    ENGINE_COMPONENT(BindingLong)
};

}  // namespace game
