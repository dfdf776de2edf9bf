#pragma once
// A two-way binder between a float binding and a float property of its target, polled.

#include "game/binding/binder_property.h"
#include "game/binding/binding_float.h"

namespace game {

template <class TTarget>
class BinderFloatProperty : public BinderProperty<BindingFloatBase, TTarget, float> {
  protected:
    // Sets the target's property; called only while both ends are set.
    virtual void Apply(float value) = 0;

    void Write(const float& value) override { Apply(value); }
    void Read(const float& state) override { this->Binding()->SetValue(state); }
};

}  // namespace game
