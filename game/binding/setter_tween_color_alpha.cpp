/*
 * Registers the alpha-only colour tween setter as an engine component.
 */
#include "game/binding/setter_tween_color_alpha.h"

ENGINE_REGISTER_COMPONENT(game::SetterTweenColorAlpha);
