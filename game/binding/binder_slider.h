#pragma once
// Binds a float to a slider (see BinderSliderBase).

#include "engine/scene/component_registry.h"
#include "game/binding/binder_slider_base.h"
#include "game/binding/binding_float.h"

namespace game {

class BinderSlider : public BinderSliderBase<BindingFloatBase> {
    ENGINE_COMPONENT(BinderSlider)
};

}  // namespace game
