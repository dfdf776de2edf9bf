#pragma once
// Shows any bindable value as text in a label, formatted with "Format" (default "G") in the
// current culture. With a non-blank "Replace" token the label keeps its own text and the token
// is replaced by the formatted value, so a later value finds no token and changes nothing.

#include <optional>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "game/binding/binder_base_simplex.h"
#include "game/binding/binding_base.h"

namespace game {

class BinderTextFormattable : public BinderBaseSimplex<BindingBase, engine::Text> {
    ENGINE_COMPONENT(BinderTextFormattable)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::string& Format() const { return Format_; }
    void SetFormat(std::string format) { Format_ = std::move(format); }
    const std::string& Replace() const { return Replace_; }
    void SetReplace(std::string token) { Replace_ = std::move(token); }

    void SubscribeBinding() override;
    void SetTarget() override;

  private:
    void Show(const std::optional<std::string>& formatted);

    std::string Format_ = "G";
    std::string Replace_;
};

}  // namespace game
