#pragma once
// Copies a text into every label of "_Targets" (an absent text shows as empty).

#include <optional>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "game/binding/binder_list_property.h"
#include "game/binding/binding_string.h"

namespace game {

class BinderTextList : public BinderListProperty<BindingStringBase, engine::Text> {
    ENGINE_COMPONENT(BinderTextList)

  protected:
    void Write(engine::Text& target, const std::optional<std::string>& value) override;
};

}  // namespace game
