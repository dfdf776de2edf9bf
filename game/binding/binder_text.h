#pragma once
// Binds a text to a label. An absent text shows as empty, and reading back an empty label
// leaves an absent binding absent.

#include <optional>
#include <string>
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/binding/binder_property.h"
#include "game/binding/binding_string.h"

namespace game {

class BinderText : public BinderProperty<BindingStringBase, engine::Text, std::string> {
    ENGINE_COMPONENT(BinderText)

  public:
    using Base = BinderProperty<BindingStringBase, engine::Text, std::string>;

    void Reflect(engine::Reflector& r) override;

  protected:
    void Write(const std::optional<std::string>& value) override;
    std::string State() const override;
    void Read(const std::string& state) override;

  private:
};

}  // namespace game
