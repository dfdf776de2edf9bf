/*
 * Registers the float bindings, the base as abstract and BindingFloat as concrete.
 */
#include "game/binding/binding_float.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingFloatBase);
ENGINE_REGISTER_COMPONENT(game::BindingFloat);
