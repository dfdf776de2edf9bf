#pragma once
// Passes an int binding's value to an int event.

#include <cstdint>

#include "engine/scene/component_registry.h"
#include "game/binding/action_value_binding.h"
#include "game/binding/binding_int.h"

namespace game {

class ActionInt_Binding : public ActionValueBinding<BindingIntBase, std::int32_t> {
    ENGINE_COMPONENT(ActionInt_Binding)
};

}  // namespace game
