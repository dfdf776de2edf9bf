#pragma once
// Binds a bool-like int to the vibrator's mute. Watching the vibrator sees changes after the
// subscription only: its current value is not read back when the watch starts.

#include "engine/scene/component_registry.h"
#include "game/binding/binder_bool_property.h"
#include "game/device/vibrate.h"

namespace game {

class BinderVibrate_mute : public BinderBoolProperty<Vibrate> {
    ENGINE_COMPONENT(BinderVibrate_mute)

  protected:
    void Apply(bool on) override;
    bool State() const override;
    rx::Observable<bool> TargetChanges() override;
};

}  // namespace game
