#pragma once
// The application's version text. Writes are ignored; the stream delivers the text once.

#include <optional>
#include <string>

#include "engine/scene/component_registry.h"
#include "game/binding/binding_string.h"

namespace game {

class BindingString_FromApplication_version : public BindingStringBase {
    ENGINE_COMPONENT(BindingString_FromApplication_version)

  public:
    std::optional<std::string> Value() const override;
    void SetValue(std::optional<std::string>) override {}
    rx::Observable<std::optional<std::string>> AsObservable() const override;
};

}  // namespace game
