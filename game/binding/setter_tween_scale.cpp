/*
 * Registers the local scale tween setter as an engine component.
 */
#include "game/binding/setter_tween_scale.h"

ENGINE_REGISTER_COMPONENT(game::SetterTweenScale);
