/*
 * Registers the 4D vector base as abstract and the stored vector as a concrete component.
 */
#include "game/binding/binding_vector4.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingVector4Base);
ENGINE_REGISTER_COMPONENT(game::BindingVector4);
