#pragma once
// A two-way binder between a bool-like int and an on/off property: the property is
// (value != 0) XOR "Invert", and a property change stores SetBool(state, Invert).

#include <cstdint>

#include "engine/scene/reflect.h"
#include "game/binding/binder_property.h"
#include "game/binding/binding_int.h"

namespace game {

template <class TTarget>
class BinderBoolProperty : public BinderProperty<BindingIntBase, TTarget, bool> {
  public:
    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }

    void Reflect(engine::Reflector& r) override {
        BinderProperty<BindingIntBase, TTarget, bool>::Reflect(r);
        r.Field("Invert", Invert_);
    }

  protected:
    // Sets the target's property; called only while both ends are set.
    virtual void Apply(bool on) = 0;

    void Write(const std::int32_t& value) override { Apply((value != 0) != Invert_); }
    void Read(const bool& state) override { this->Binding()->SetBool(state, Invert_); }

  private:
    bool Invert_ = false;
};

}  // namespace game
