#pragma once
// Sets a colour binding to colour N, while this setter is enabled.

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binding_color.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterBindingColor : public SetterBase {
    ENGINE_COMPONENT(SetterBindingColor)

  public:
    void Reflect(engine::Reflector& r) override;

    BindingColorBase* Target() const { return Target_.Get(); }
    void SetTarget(BindingColorBase* target) { Target_ = target; }
    const std::vector<engine::Color>& Colors() const { return Colors_; }
    void SetColors(std::vector<engine::Color> value) { Colors_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    engine::Ref<BindingColorBase> Target_;  // any colour binding, persistent ones too
    std::vector<engine::Color> Colors_;
};

}  // namespace game
