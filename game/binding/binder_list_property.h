#pragma once
// The common shape of a list binder: every live target gets the binding's value.

#include "game/binding/binder_base_list.h"

namespace game {

template <class TBinding, class TTarget>
class BinderListProperty : public BinderBaseList<TBinding, TTarget> {
  public:
    using Value = typename TBinding::ValueType;

    void SetTarget() override {
        if (auto* b = this->Binding()) WriteAll(b->Value());
    }
    void SubscribeBinding() override {
        this->Disposer.Add(
            this->Binding()->AsObservable().Subscribe([this](const Value& v) { WriteAll(v); }));
    }

  protected:
    virtual void Write(TTarget& target, const Value& value) = 0;

  private:
    void WriteAll(const Value& value) {
        for (TTarget* t : this->Targets()) Write(*t, value);
    }
};

}  // namespace game
