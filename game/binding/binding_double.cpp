/*
 * Registers the double bindings, the base as abstract and BindingDouble as concrete.
 */
#include "game/binding/binding_double.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingDoubleBase);
ENGINE_REGISTER_COMPONENT(game::BindingDouble);
