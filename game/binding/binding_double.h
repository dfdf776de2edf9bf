/*
 * Splits double bindings into an abstract base, open to computed values, and a concrete type that
 * stores a ranged value.
 */
#pragma once
// 64-bit floating-point bindable values.

#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingDoubleBase : public BindingValueBase<double> {
    ENGINE_COMPONENT(BindingDoubleBase)
};

class BindingDouble : public BindingRangedValue<double, BindingDoubleBase> {
    ENGINE_COMPONENT(BindingDouble)
};

}  // namespace game
