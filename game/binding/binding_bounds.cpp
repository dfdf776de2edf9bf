/*
 * Registers the bounds bindings, the base as abstract and BindingBounds as concrete.
 */
#include "game/binding/binding_bounds.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingBoundsBase);
ENGINE_REGISTER_COMPONENT(game::BindingBounds);
