#pragma once
// Binds a bool-like int to whether a component is enabled ("Invert" for the opposite).

#include "game/binding/binder_property.h"
#include "game/binding/binding_int.h"
#include "engine/core/component.h"
#include <cstdint>
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace game {

class BinderBehaviour_enable : public BinderProperty<BindingIntBase, engine::Component, bool> {
    ENGINE_COMPONENT(BinderBehaviour_enable)

  public:
    using Base = BinderProperty<BindingIntBase, engine::Component, bool>;

    void Reflect(engine::Reflector& r) override;
    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }

  protected:
    void Write(const std::int32_t& value) override;
    bool State() const override;
    void Read(const bool& state) override;

  private:
    bool Invert_ = false;
};

}  // namespace game
