/*
 * Pairs an abstract base, which inherits the text forms, with a component that stores the vector
 * and reflects it as "_Value".
 */
#pragma once
// Bindable 2D vectors.

#include "engine/core/math.h"
#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingVector2Base : public BindingValueBase<engine::Vector2> {
    ENGINE_COMPONENT(BindingVector2Base)
};

class BindingVector2 : public BindingStoredValue<engine::Vector2, BindingVector2Base> {
    ENGINE_COMPONENT(BindingVector2)
};

}  // namespace game
