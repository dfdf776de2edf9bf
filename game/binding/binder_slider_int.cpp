/*
 * Registers the int variant, where a slider at 2.7 stores 2.
 */
#include "game/binding/binder_slider_int.h"

ENGINE_REGISTER_COMPONENT(game::BinderSliderInt);
