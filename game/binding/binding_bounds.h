/*
 * Pairs an abstract bounds type, which stored and computed bounds can share, with a concrete type
 * that stores its value.
 */
#pragma once
// Bindable bounds (centre and extents).

#include "engine/core/math.h"
#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingBoundsBase : public BindingValueBase<engine::Bounds> {
    ENGINE_COMPONENT(BindingBoundsBase)
};

class BindingBounds : public BindingStoredValue<engine::Bounds, BindingBoundsBase> {
    ENGINE_COMPONENT(BindingBounds)
};

}  // namespace game
