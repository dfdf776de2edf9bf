#pragma once
// A binder connects one bindable value with one property of a component, in one or both
// directions, each applied once on enable, once on disable, or continuously while enabled.
//
// Scene data: "Binding", "Target" (references), "BindingToTarget" (default WhenEnabled),
// "TargetToBinding" (default None). Enabling writes the binding to the target before reading
// the target back; disabling reads the target into the binding before writing the binding to
// the target. Continuous directions are subscriptions, so an unchanging binding costs nothing
// per frame; a target without a change stream is polled once per frame, and only while a
// Continuous target-to-binding direction needs it. Equal values are never republished, so two
// Continuous directions do not echo forever.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "game/binding/bind_type.h"
#include "rx/composite_disposable.h"

namespace game {

template <class TBinding, class TTarget>
class BinderBase : public engine::Component {
  public:
    using BindingType = TBinding;
    using TargetType = TTarget;

    TBinding* Binding() const { return Binding_.Get(); }
    void SetBindingRef(TBinding* binding) { Binding_ = binding; }
    TTarget* Target() const { return Target_.Get(); }
    void SetTargetRef(TTarget* target) { Target_ = target; }
    BindType BindingToTarget() const { return BindingToTarget_; }
    void SetBindingToTarget(BindType type) { BindingToTarget_ = type; }
    BindType TargetToBinding() const { return TargetToBinding_; }
    void SetTargetToBinding(BindType type) { TargetToBinding_ = type; }

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("Binding", Binding_);
        r.Field("Target", Target_);
        r.Field("BindingToTarget", BindingToTarget_);
        r.Field("TargetToBinding", TargetToBinding_);
    }

    // The binding's current value to the target.
    virtual void SetTarget() = 0;
    // The target's current state to the binding.
    virtual void SetBinding() = 0;
    // From now on, every published binding value to the target.
    virtual void SubscribeBinding() = 0;
    // From now on, every change of the target to the binding.
    virtual void SubscribeTarget() = 0;

  protected:
    bool Ready() const { return Binding_ && Target_; }

    void OnEnable() override {
        if (!Ready()) return;
        if (BindingToTarget_ == BindType::WhenEnabled) SetTarget();
        if (TargetToBinding_ == BindType::WhenEnabled) SetBinding();
        if (BindingToTarget_ == BindType::Continuous) SubscribeBinding();
        if (TargetToBinding_ == BindType::Continuous) SubscribeTarget();
    }

    void OnDisable() override {
        // Subscriptions go even when an end has vanished meanwhile, so none outlives the enable.
        Disposer.Clear();
        if (!Ready()) return;
        if (TargetToBinding_ == BindType::WhenDisabled) SetBinding();
        if (BindingToTarget_ == BindType::WhenDisabled) SetTarget();
    }

    void OnDestroy() override { Disposer.Dispose(); }

    rx::CompositeDisposable Disposer;

  private:
    engine::Ref<TBinding> Binding_;
    engine::Ref<TTarget> Target_;
    BindType BindingToTarget_ = BindType::WhenEnabled;
    BindType TargetToBinding_ = BindType::None;
};

}  // namespace game
