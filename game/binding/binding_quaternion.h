#pragma once
// Bindable rotations (x, y, z, w). Unconfigured, the value is the identity rotation: a zero
// quaternion is no rotation at all and never compares equal to itself, so setting it again
// would publish every time.

#include "engine/core/math.h"
#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingQuaternionBase : public BindingValueBase<engine::Quaternion> {
    ENGINE_COMPONENT(BindingQuaternionBase)
};

class BindingQuaternion : public BindingStoredValue<engine::Quaternion, BindingQuaternionBase> {
    ENGINE_COMPONENT(BindingQuaternion)
};

}  // namespace game
