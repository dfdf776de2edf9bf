/*
 * Registers the graphic colour tween setter as an engine component.
 */
#include "game/binding/setter_tween_color.h"

ENGINE_REGISTER_COMPONENT(game::SetterTweenColor);
