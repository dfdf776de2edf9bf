#pragma once
// Binds a bool-like int to the vibrator's mute. Watching the vibrator sees changes after the
// subscription only: its current value is not read back when the watch starts.

#include "game/binding/binder_property.h"
#include "game/binding/binding_int.h"
#include "game/device/vibrate.h"
#include <cstdint>
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace game {

class BinderVibrate_mute : public BinderProperty<BindingIntBase, Vibrate, bool> {
    ENGINE_COMPONENT(BinderVibrate_mute)

  public:
    using Base = BinderProperty<BindingIntBase, Vibrate, bool>;

    void Reflect(engine::Reflector& r) override;
    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }

  protected:
    void Write(const std::int32_t& value) override;
    bool State() const override;
    void Read(const bool& state) override;
    rx::Observable<bool> TargetChanges() override;

  private:
    bool Invert_ = false;
};

}  // namespace game
