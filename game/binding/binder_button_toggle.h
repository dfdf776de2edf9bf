#pragma once
// Binds a bool-like int to a button's toggle, watching the button's toggle stream.

#include "game/binding/binder_property.h"
#include "game/binding/binding_int.h"
#include "game/ui/button_base.h"
#include <cstdint>
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace game {

class BinderButton_Toggle : public BinderProperty<BindingIntBase, ButtonBase, bool> {
    ENGINE_COMPONENT(BinderButton_Toggle)

  public:
    using Base = BinderProperty<BindingIntBase, ButtonBase, bool>;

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
