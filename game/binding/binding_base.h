#pragma once
// The root of every bindable value: a component whose value can be read as text.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "game/binding/binding_interfaces.h"

namespace game {

class BindingBase : public engine::Component, public IBindingToString {
    ENGINE_COMPONENT(BindingBase)

  public:
    using IBindingToString::AsObservableString;
    using IBindingToString::ToString;

    // In the current culture.
    std::optional<std::string> ToString(std::string_view format) const;
    // In the current culture as of this call.
    rx::Observable<std::optional<std::string>> AsObservableString(std::string_view format) const;
};

}  // namespace game
