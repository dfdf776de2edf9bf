#pragma once
// Bindable colours (r, g, b, a). A colour binding without configuration is white.

#include "engine/core/math.h"
#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingColorBase : public BindingValueBase<engine::Color> {
    ENGINE_COMPONENT(BindingColorBase)
};

class BindingColor : public BindingStoredValue<engine::Color, BindingColorBase> {
    ENGINE_COMPONENT(BindingColor)

  public:
    BindingColor() : BindingStoredValue(engine::Color::White()) {}
};

}  // namespace game
