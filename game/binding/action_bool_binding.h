#pragma once
// Passes a bool-like int to a bool event as GetBool("Invert"); continuously it passes every
// published int, even one with the same truth as the last.

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/action_value_binding.h"
#include "game/binding/binding_int.h"

namespace game {

class ActionBool_Binding : public ActionValueBinding<BindingIntBase, bool> {
    ENGINE_COMPONENT(ActionBool_Binding)

  public:
    void Reflect(engine::Reflector& r) override {
        ActionValueBinding::Reflect(r);
        r.Field("Invert", Invert_);
    }

    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }

  protected:
    bool Current() const override { return Binding()->GetBool(Invert_); }
    rx::Observable<bool> Stream() const override { return Binding()->AsObservableBool(Invert_); }

  private:
    bool Invert_ = false;
};

}  // namespace game
