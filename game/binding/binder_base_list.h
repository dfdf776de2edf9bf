#pragma once
// A binder that copies the binding to every entry of a target list ("Binding", "_Targets",
// "BindingToTarget", default WhenEnabled). Missing and destroyed entries are skipped; an empty
// list makes the binder do nothing.

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_one_way.h"

namespace game {

template <class TBinding, class TTarget>
class BinderBaseList : public BinderOneWay {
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

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("Binding", Binding_);
        r.Field("_Targets", Targets_);
        ReflectBindType(r);
    }

  protected:
    bool Ready() const override { return Binding_ && !Targets_.empty(); }

  private:
    engine::Ref<TBinding> Binding_;
    std::vector<engine::Ref<TTarget>> Targets_;
};

}  // namespace game
