/*
 * Splits the binding in two: an abstract base with the text forms, and a component holding the
 * vector in a reactive property.
 */
#pragma once
// Bindable 3D vectors.

#include "engine/core/math.h"
#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingVector3Base : public BindingValueBase<engine::Vector3> {
    ENGINE_COMPONENT(BindingVector3Base)
};

class BindingVector3 : public BindingStoredValue<engine::Vector3, BindingVector3Base> {
    ENGINE_COMPONENT(BindingVector3)
};

}  // namespace game
