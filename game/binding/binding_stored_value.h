#pragma once
// The plain concrete bindable values keep their value in a reactive property configured in the
// scene as "_Value"; the numeric ones add the bounds "_Min" and "_Max".

#include <limits>
#include <utility>

#include "engine/scene/reflect.h"
#include "game/binding/binding_interfaces.h"
#include "game/util/reflect_property.h"
#include "rx/reactive_property.h"

namespace game {

// A value stored as is.
template <class T, class Base>
class BindingStoredValue : public Base {
  public:
    explicit BindingStoredValue(T initial = T{}) : Value_(std::move(initial)) {}

    T Value() const override { return Value_.Value(); }
    void SetValue(T value) override { Value_.SetValue(std::move(value)); }
    rx::Observable<T> AsObservable() const override { return Value_; }

    void Reflect(engine::Reflector& r) override {
        Base::Reflect(r);
        ReflectProperty(r, "_Value", Value_);
    }

  protected:
    rx::ReactiveProperty<T> Value_;
};

// A number kept within [Min, Max] when set. Without configured bounds every value of the type
// is allowed. With Min > Max, a value below Min becomes Min and any other above Max becomes Max.
template <class T, class Base>
class BindingRangedValue : public Base, public IBindingRange<T> {
  public:
    BindingRangedValue() : Value_(T{}) {}

    T Value() const override { return Value_.Value(); }
    void SetValue(T value) override { Value_.SetValue(Clamp(value)); }
    rx::Observable<T> AsObservable() const override { return Value_; }

    T Min() const override { return Min_; }
    void SetMin(T value) override { Min_ = value; }
    T Max() const override { return Max_; }
    void SetMax(T value) override { Max_ = value; }

    void Reflect(engine::Reflector& r) override {
        Base::Reflect(r);
        r.Field("_Min", Min_);
        r.Field("_Max", Max_);
        ReflectProperty(r, "_Value", Value_);
    }

  protected:
    T Clamp(T v) const { return v < Min_ ? Min_ : (v > Max_ ? Max_ : v); }

    T Min_ = std::numeric_limits<T>::lowest();
    T Max_ = std::numeric_limits<T>::max();
    rx::ReactiveProperty<T> Value_;
};

}  // namespace game
