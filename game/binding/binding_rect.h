#pragma once
// Bindable rectangles (x, y, width, height).

#include "engine/core/math.h"
#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingRectBase : public BindingValueBase<engine::Rect> {
    ENGINE_COMPONENT(BindingRectBase)
};

class BindingRect : public BindingStoredValue<engine::Rect, BindingRectBase> {
    ENGINE_COMPONENT(BindingRect)
};

}  // namespace game
