/*
 * Registers the canvas group alpha tween setter as an engine component.
 */
#include "game/binding/setter_tween_canvas_group_alpha.h"

ENGINE_REGISTER_COMPONENT(game::SetterTweenCanvasGroupAlpha);
