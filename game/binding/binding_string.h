#pragma once
// Text bindable values. Absent text is a value of its own, distinct from empty text.

#include <optional>
#include <string>
#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingStringBase : public BindingValueBase<std::optional<std::string>> {
    ENGINE_COMPONENT(BindingStringBase)
};

class BindingString : public BindingStoredValue<std::optional<std::string>, BindingStringBase> {
    ENGINE_COMPONENT(BindingString)
};

}  // namespace game
