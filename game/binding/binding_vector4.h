/*
 * Layers a stored, scene-configured vector over an abstract base, so code can depend on the base
 * without knowing where the value comes from.
 */
#pragma once
// Bindable 4D vectors.

#include "engine/core/math.h"
#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingVector4Base : public BindingValueBase<engine::Vector4> {
    ENGINE_COMPONENT(BindingVector4Base)
};

class BindingVector4 : public BindingStoredValue<engine::Vector4, BindingVector4Base> {
    ENGINE_COMPONENT(BindingVector4)
};

}  // namespace game
