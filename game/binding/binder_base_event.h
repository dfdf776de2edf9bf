#pragma once
// A binder whose target is a scene event: the binding's value is passed to the event
// ("Binding", "BindingToTarget", default WhenEnabled; the event is the subclass's "Target").

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "game/binding/bind_type.h"
#include "rx/composite_disposable.h"

namespace game {

template <class TBinding>
class BinderBaseEvent : public engine::Component {
  public:
    TBinding* Binding() const { return Binding_.Get(); }
    void SetBindingRef(TBinding* binding) { Binding_ = binding; }
    BindType BindingToTarget() const { return BindingToTarget_; }
    void SetBindingToTarget(BindType type) { BindingToTarget_ = type; }

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("Binding", Binding_);
        r.Field("BindingToTarget", BindingToTarget_);
    }

    virtual void SubscribeBinding() = 0;
    virtual void SetTarget() = 0;

  protected:
    void OnEnable() override {
        if (!Binding_) return;
        if (BindingToTarget_ == BindType::WhenEnabled) SetTarget();
        if (BindingToTarget_ == BindType::Continuous) SubscribeBinding();
    }
    void OnDisable() override {
        if (!Binding_) return;
        Disposer.Clear();
        if (BindingToTarget_ == BindType::WhenDisabled) SetTarget();
    }
    void OnDestroy() override { Disposer.Dispose(); }

    rx::CompositeDisposable Disposer;

  private:
    engine::Ref<TBinding> Binding_;
    BindType BindingToTarget_ = BindType::WhenEnabled;
};

}  // namespace game
