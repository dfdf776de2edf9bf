/*
 * Registers the anchored position tween setter as an engine component.
 */
#include "game/binding/setter_tween_anchored_position.h"

ENGINE_REGISTER_COMPONENT(game::SetterTweenAnchoredPosition);
