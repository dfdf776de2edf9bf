#pragma once
// Switches on exactly one component of a list and switches the others off. An index outside
// the list changes nothing.

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SelectorBehaviour : public SetterBase {
    ENGINE_COMPONENT(SelectorBehaviour)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::vector<engine::Ref<engine::Component>>& Behaviour() const { return behaviour_; }
    void SetBehaviour(std::vector<engine::Ref<engine::Component>> value) {
        behaviour_ = std::move(value);
    }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<engine::Ref<engine::Component>> behaviour_;
};

}  // namespace game
