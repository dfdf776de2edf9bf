/*
 * Holds the two references of a one-way binder and answers the readiness question that
 * BinderOneWay asks before it copies or subscribes. Subclasses supply the copy and the
 * subscription.
 */
#pragma once
// A binder that only copies the binding to its target ("Binding", "Target",
// "BindingToTarget", default WhenEnabled).

#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_one_way.h"

namespace game {

template <class TBinding, class TTarget>
class BinderBaseSimplex : public BinderOneWay {
  public:
    TBinding* Binding() const { return Binding_.Get(); }
    void SetBindingRef(TBinding* binding) { Binding_ = binding; }
    TTarget* Target() const { return Target_.Get(); }
    void SetTargetRef(TTarget* target) { Target_ = target; }

    void Reflect(engine::Reflector& r) override {
        // BinderOneWay has no Reflect of its own, so its bind type is added by ReflectBindType
        // below.
        engine::Component::Reflect(r);
        r.Field("Binding", Binding_);
        r.Field("Target", Target_);
        ReflectBindType(r);
    }

  protected:
    // With either end unset, enabling does nothing and disabling only clears subscriptions.
    bool Ready() const override { return Binding_ && Target_; }

  private:
    engine::Ref<TBinding> Binding_;
    engine::Ref<TTarget> Target_;
};

}  // namespace game
