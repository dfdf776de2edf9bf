#pragma once
// A binder that copies the binding to every entry of a target list ("Binding", "_Targets",
// "BindingToTarget", default WhenEnabled). Missing and destroyed entries are skipped.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "game/binding/bind_type.h"
#include "rx/composite_disposable.h"

namespace game {

template <class TBinding, class TTarget>
class BinderBaseList : public engine::Component {
  public:
    TBinding* Binding() const { return Binding_.Get(); }
    void SetBindingRef(TBinding* binding) { Binding_ = binding; }
    std::vector<engine::Ref<TTarget>>& TargetList() { return Targets_; }
    // The entries that are set and alive, in list order.
    std::vector<TTarget*> Targets() const {
        std::vector<TTarget*> out;
        out.reserve(Targets_.size());
        for (const auto& t : Targets_)
            if (t) out.push_back(t.Get());
        return out;
    }
    BindType BindingToTarget() const { return BindingToTarget_; }
    void SetBindingToTarget(BindType type) { BindingToTarget_ = type; }

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("Binding", Binding_);
        r.Field("_Targets", Targets_);
        r.Field("BindingToTarget", BindingToTarget_);
    }

    virtual void SubscribeBinding() = 0;
    virtual void SetTarget() = 0;

  protected:
    void OnEnable() override {
        if (!Binding_ || Targets_.empty()) return;
        if (BindingToTarget_ == BindType::WhenEnabled) SetTarget();
        if (BindingToTarget_ == BindType::Continuous) SubscribeBinding();
    }
    void OnDisable() override {
        if (!Binding_ || Targets_.empty()) return;
        Disposer.Clear();
        if (BindingToTarget_ == BindType::WhenDisabled) SetTarget();
    }
    void OnDestroy() override { Disposer.Dispose(); }

    rx::CompositeDisposable Disposer;

  private:
    engine::Ref<TBinding> Binding_;
    std::vector<engine::Ref<TTarget>> Targets_;
    BindType BindingToTarget_ = BindType::WhenEnabled;
};

}  // namespace game
