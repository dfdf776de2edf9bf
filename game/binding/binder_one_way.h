#pragma once
// The enable and disable steps shared by the binders that only copy the binding out (to a
// target, a target list or an event): "BindingToTarget" (default WhenEnabled), applied only
// while the subclass's ends are set.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/binding/bind_type.h"
#include "rx/composite_disposable.h"

namespace game {

class BinderOneWay : public engine::Component {
  public:
    BindType BindingToTarget() const { return BindingToTarget_; }
    void SetBindingToTarget(BindType type) { BindingToTarget_ = type; }

    virtual void SubscribeBinding() = 0;
    virtual void SetTarget() = 0;

  protected:
    // The subclass's prerequisites (its binding and target or targets are set).
    virtual bool Ready() const = 0;

    void ReflectBindType(engine::Reflector& r) { r.Field("BindingToTarget", BindingToTarget_); }

    void OnEnable() override {
        if (!Ready()) return;
        if (BindingToTarget_ == BindType::WhenEnabled) SetTarget();
        if (BindingToTarget_ == BindType::Continuous) SubscribeBinding();
    }
    void OnDisable() override {
        // Subscriptions go even when an end has vanished meanwhile, so none outlives the enable.
        Disposer.Clear();
        if (!Ready()) return;
        if (BindingToTarget_ == BindType::WhenDisabled) SetTarget();
    }
    void OnDestroy() override { Disposer.Dispose(); }

    rx::CompositeDisposable Disposer;

  private:
    BindType BindingToTarget_ = BindType::WhenEnabled;
};

}  // namespace game
