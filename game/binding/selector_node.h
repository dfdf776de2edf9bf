#pragma once
// Activates exactly one node of a list and deactivates the others. Unlike the component
// selectors, an index outside the list deactivates every node.

#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SelectorNode : public SetterBase {
    ENGINE_COMPONENT(SelectorNode)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::vector<engine::Ref<engine::Node>>& Nodes() const { return Nodes_; }
    void SetNodes(std::vector<engine::Ref<engine::Node>> value) { Nodes_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<engine::Ref<engine::Node>> Nodes_;
};

}  // namespace game
