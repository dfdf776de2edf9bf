/*
 * Splits float bindings into an abstract base, open to computed values, and a concrete type that
 * stores a ranged value.
 */
#pragma once
// 32-bit floating-point bindable values.

#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingFloatBase : public BindingValueBase<float> {
    ENGINE_COMPONENT(BindingFloatBase)
};

class BindingFloat : public BindingRangedValue<float, BindingFloatBase> {
    ENGINE_COMPONENT(BindingFloat)
};

}  // namespace game
