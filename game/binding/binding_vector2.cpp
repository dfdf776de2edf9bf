/*
 * Registers the 2D vector base as abstract and the stored vector as a concrete component.
 */
#include "game/binding/binding_vector2.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingVector2Base);
ENGINE_REGISTER_COMPONENT(game::BindingVector2);
