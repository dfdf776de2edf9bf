/*
 * Registers the component, whose behaviour comes wholly from BinderSliderBase with float values.
 */
#include "game/binding/binder_slider.h"

ENGINE_REGISTER_COMPONENT(game::BinderSlider);
