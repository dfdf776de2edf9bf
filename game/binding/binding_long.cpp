/*
 * Registers the 64-bit int bindings, the base as abstract and BindingLong as concrete.
 */
#include "game/binding/binding_long.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingLongBase);
ENGINE_REGISTER_COMPONENT(game::BindingLong);
