/*
 * Registers the rectangle base as abstract and the stored rectangle as a concrete component.
 */
#include "game/binding/binding_rect.h"

ENGINE_REGISTER_ABSTRACT_COMPONENT(game::BindingRectBase);
ENGINE_REGISTER_COMPONENT(game::BindingRect);
