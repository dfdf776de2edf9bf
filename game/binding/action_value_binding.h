#pragma once
// The shape of the binding actions: the binding's value goes to a scene event "Target", once
// (SetTarget) or on every published value (SubscribeBinding). Subclasses may pass the value in
// another form by overriding Current and Stream.

#include "engine/scene/reflect.h"
#include "game/binding/binder_base_event.h"
#include "game/binding/scene_event.h"
#include "rx/observable.h"

namespace game {

template <class TBinding, class TValue>
class ActionValueBinding : public BinderBaseEvent<TBinding> {
  public:
    using TargetEvent = SceneEvent<TValue>;

    TargetEvent& Target() { return Target_; }

    void Reflect(engine::Reflector& r) override {
        BinderBaseEvent<TBinding>::Reflect(r);
        r.Field("Target", Target_);
    }

    void SetTarget() override {
        if (this->Binding()) Target_.Invoke(Current());
    }
    void SubscribeBinding() override {
        this->Disposer.Add(Stream().Subscribe([this](const TValue& v) { Target_.Invoke(v); }));
    }

  protected:
    // Called only while the binding is set. By default the binding's own value and stream,
    // where its type has them as TValue.
    virtual TValue Current() const {
        if constexpr (requires(const TBinding& b) { TValue(b.Value()); })
            return this->Binding()->Value();
        else
            return TValue{};
    }
    virtual rx::Observable<TValue> Stream() const {
        if constexpr (requires(const TBinding& b) { rx::Observable<TValue>(b.AsObservable()); })
            return this->Binding()->AsObservable();
        else
            return rx::Empty<TValue>();
    }

  private:
    TargetEvent Target_;
};

}  // namespace game
