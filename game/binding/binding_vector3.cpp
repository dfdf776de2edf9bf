/*
 * Registers the 3D vector base as abstract and the stored vector as a concrete component.
 */
#include "game/binding/binding_vector3.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingVector3Base);
ENGINE_REGISTER_COMPONENT(game::BindingVector3);
