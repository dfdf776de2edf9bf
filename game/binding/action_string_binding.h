#pragma once
// Passes any binding as text to a text event, formatted with "Format" (default "G") in the
// current culture.

#include <optional>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/action_value_binding.h"
#include "game/binding/binding_base.h"

namespace game {

class ActionString_Binding : public ActionValueBinding<BindingBase, std::optional<std::string>> {
    ENGINE_COMPONENT(ActionString_Binding)

  public:
    void Reflect(engine::Reflector& r) override {
        ActionValueBinding::Reflect(r);
        r.Field("Format", Format_);
    }

    const std::string& Format() const { return Format_; }
    void SetFormat(std::string format) { Format_ = std::move(format); }

  protected:
    std::optional<std::string> Current() const override { return Binding()->ToString(Format_); }
    rx::Observable<std::optional<std::string>> Stream() const override {
        return Binding()->AsObservableString(Format_);
    }

  private:
    std::string Format_ = "G";
};

}  // namespace game
