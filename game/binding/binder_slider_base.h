#pragma once
// Binds a number to a slider, watching the slider's value-changed stream. The one-shot copies
// also carry the range when the binding has one: "MinMaxToTarget" gives the slider the
// binding's Min and Max before the value; "MinMaxToBinding" gives the binding the slider's
// range before the value. Continuous copies carry the value alone. Slider floats become the
// binding's type by truncation toward zero.

#include "engine/ui/slider.h"
#include "game/binding/binder_property.h"
#include "game/binding/binding_interfaces.h"

namespace game {

template <class TBinding>
class BinderSliderBase : public BinderProperty<TBinding, engine::Slider, float> {
  public:
    using Value = typename TBinding::ValueType;
    using Base = BinderProperty<TBinding, engine::Slider, float>;

    bool MinMaxToTarget() const { return MinMaxToTarget_; }
    void SetMinMaxToTarget(bool value) { MinMaxToTarget_ = value; }
    bool MinMaxToBinding() const { return MinMaxToBinding_; }
    void SetMinMaxToBinding(bool value) { MinMaxToBinding_ = value; }

    void Reflect(engine::Reflector& r) override {
        Base::Reflect(r);
        r.Field("MinMaxToTarget", MinMaxToTarget_);
        r.Field("MinMaxToBinding", MinMaxToBinding_);
    }

    void SetTarget() override {
        if (!this->Ready()) return;
        if (MinMaxToTarget_)
            if (auto* range = Range()) {
                this->Target()->SetMinValue(static_cast<float>(range->Min()));
                this->Target()->SetMaxValue(static_cast<float>(range->Max()));
            }
        Write(this->Binding()->Value());
    }

    void SetBinding() override {
        if (!this->Ready()) return;
        if (MinMaxToBinding_)
            if (auto* range = Range()) {
                range->SetMin(static_cast<Value>(this->Target()->MinValue()));
                range->SetMax(static_cast<Value>(this->Target()->MaxValue()));
            }
        Read(State());
    }

  protected:
    void Write(const Value& value) override { this->Target()->SetValue(static_cast<float>(value)); }
    float State() const override { return this->Target()->Value(); }
    void Read(const float& state) override { this->Binding()->SetValue(static_cast<Value>(state)); }
    rx::Observable<float> TargetChanges() override { return this->Target()->OnValueChanged(); }

  private:
    IBindingRange<Value>* Range() const {
        return dynamic_cast<IBindingRange<Value>*>(this->Binding());
    }

    bool MinMaxToTarget_ = false;
    bool MinMaxToBinding_ = false;
};

}  // namespace game
