#pragma once
// Passes a float binding's value to a float event.

#include "engine/scene/component_registry.h"
#include "game/binding/action_value_binding.h"
#include "game/binding/binding_float.h"

namespace game {

class ActionFloat_Binding : public ActionValueBinding<BindingFloatBase, float> {
    ENGINE_COMPONENT(ActionFloat_Binding)
};

}  // namespace game
