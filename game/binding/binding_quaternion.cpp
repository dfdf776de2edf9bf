/*
 * Registers the rotation base as abstract and the stored rotation as a concrete component.
 */
#include "game/binding/binding_quaternion.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingQuaternionBase);
ENGINE_REGISTER_COMPONENT(game::BindingQuaternion);
