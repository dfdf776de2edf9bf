/*
 * Registers the colour bindings, the base as abstract and BindingColor as concrete.
 */
#include "game/binding/binding_color.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingColorBase);
ENGINE_REGISTER_COMPONENT(game::BindingColor);
