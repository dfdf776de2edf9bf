#pragma once
// Binds a bool-like int to a node's own active flag ("Invert" for the opposite); polled. Keep
// it off the node it switches: a hidden node disables its own binder.

#include "engine/core/node.h"
#include "engine/scene/component_registry.h"
#include "game/binding/binder_bool_property.h"

namespace game {

class BinderNode_active : public BinderBoolProperty<engine::Node> {
    ENGINE_COMPONENT(BinderNode_active)

  protected:
    void Apply(bool on) override;
    bool State() const override;
};

}  // namespace game
