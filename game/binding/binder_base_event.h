#pragma once
// A binder whose target is a scene event: the binding's value is passed to the event
// ("Binding", "BindingToTarget", default WhenEnabled; the event is the subclass's "Target").

#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_one_way.h"

namespace game {

template <class TBinding>
class BinderBaseEvent : public BinderOneWay {
  public:
    TBinding* Binding() const { return Binding_.Get(); }
    void SetBindingRef(TBinding* binding) { Binding_ = binding; }

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("Binding", Binding_);
        ReflectBindType(r);
    }

  protected:
    bool Ready() const override { return static_cast<bool>(Binding_); }

  private:
    engine::Ref<TBinding> Binding_;
};

}  // namespace game
