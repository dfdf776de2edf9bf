#pragma once
// Binds a bool-like int to whether a component is enabled ("Invert" for the opposite); polled.

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "game/binding/binder_bool_property.h"

namespace game {

class BinderBehaviour_enable : public BinderBoolProperty<engine::Component> {
    ENGINE_COMPONENT(BinderBehaviour_enable)

  protected:
    void Apply(bool on) override;
    bool State() const override;
};

}  // namespace game
