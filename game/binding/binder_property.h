#pragma once
// The common shape of a two-way binder: write a binding value into the target, read the
// target's state, store a state into the binding. Watching the target polls its state once per
// frame unless the subclass offers the target's own change stream.

#include "game/binding/binder_base.h"
#include "rx/time_streams.h"

namespace game {

template <class TBinding, class TTarget, class TState>
class BinderProperty : public BinderBase<TBinding, TTarget> {
  public:
    using Value = typename TBinding::ValueType;

    void SetTarget() override {
        if (this->Ready()) Write(this->Binding()->Value());
    }
    void SetBinding() override {
        if (this->Ready()) Read(State());
    }
    void SubscribeBinding() override {
        this->Disposer.Add(this->Binding()->AsObservable().Subscribe([this](const Value& v) {
            if (this->Ready()) Write(v);
        }));
    }
    void SubscribeTarget() override {
        this->Disposer.Add(TargetChanges().Subscribe([this](const TState& s) {
            if (this->Ready()) Read(s);
        }));
    }

  protected:
    // Called only while both ends are set.
    virtual void Write(const Value& value) = 0;
    virtual TState State() const = 0;
    virtual void Read(const TState& state) = 0;

    virtual rx::Observable<TState> TargetChanges() {
        return rx::EveryValueChanged([this] { return this->Target() ? State() : TState{}; });
    }
};

}  // namespace game
