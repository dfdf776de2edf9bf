#pragma once
// Binds a bool-like int to a node's own active flag ("Invert" for the opposite).

#include "game/binding/binder_property.h"
#include "game/binding/binding_int.h"
#include "engine/core/node.h"
#include <cstdint>
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace game {

class BinderNode_active : public BinderProperty<BindingIntBase, engine::Node, bool> {
    ENGINE_COMPONENT(BinderNode_active)

  public:
    using Base = BinderProperty<BindingIntBase, engine::Node, bool>;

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
