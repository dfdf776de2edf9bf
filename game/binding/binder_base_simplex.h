#pragma once
// A binder that only copies the binding to its target ("Binding", "Target",
// "BindingToTarget", default WhenEnabled).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "game/binding/bind_type.h"
#include "rx/composite_disposable.h"

namespace game {

template <class TBinding, class TTarget>
class BinderBaseSimplex : public engine::Component {
  public:
    TBinding* Binding() const { return Binding_.Get(); }
    void SetBindingRef(TBinding* binding) { Binding_ = binding; }
    TTarget* Target() const { return Target_.Get(); }
    void SetTargetRef(TTarget* target) { Target_ = target; }
    BindType BindingToTarget() const { return BindingToTarget_; }
    void SetBindingToTarget(BindType type) { BindingToTarget_ = type; }

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("Binding", Binding_);
        r.Field("Target", Target_);
        r.Field("BindingToTarget", BindingToTarget_);
    }

    virtual void SubscribeBinding() = 0;
    virtual void SetTarget() = 0;

  protected:
    void OnEnable() override {
        if (!Binding_ || !Target_) return;
        if (BindingToTarget_ == BindType::WhenEnabled) SetTarget();
        if (BindingToTarget_ == BindType::Continuous) SubscribeBinding();
    }
    void OnDisable() override {
        if (!Binding_ || !Target_) return;
        Disposer.Clear();
        if (BindingToTarget_ == BindType::WhenDisabled) SetTarget();
    }
    void OnDestroy() override { Disposer.Dispose(); }

    rx::CompositeDisposable Disposer;

  private:
    engine::Ref<TBinding> Binding_;
    engine::Ref<TTarget> Target_;
    BindType BindingToTarget_ = BindType::WhenEnabled;
};

}  // namespace game
