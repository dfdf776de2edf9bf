/*
 * Registers the text base as abstract and the stored text as a concrete component.
 */
#include "game/binding/binding_string.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingStringBase);
ENGINE_REGISTER_COMPONENT(game::BindingString);
