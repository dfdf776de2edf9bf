#pragma once
// Binds an int to a slider (see BinderSliderBase).

#include "engine/scene/component_registry.h"
#include "game/binding/binder_slider_base.h"
#include "game/binding/binding_int.h"

namespace game {

class BinderSliderInt : public BinderSliderBase<BindingIntBase> {
    ENGINE_COMPONENT(BinderSliderInt)
};

}  // namespace game
