#pragma once
// Binds a bool-like int to a button's toggle, watching the button's toggle stream.

#include "engine/scene/component_registry.h"
#include "game/binding/binder_bool_property.h"
#include "game/ui/button_base.h"

namespace game {

class BinderButton_Toggle : public BinderBoolProperty<ButtonBase> {
    ENGINE_COMPONENT(BinderButton_Toggle)

  protected:
    void Apply(bool on) override;
    bool State() const override;
    rx::Observable<bool> TargetChanges() override;
};

}  // namespace game
