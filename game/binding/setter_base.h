#pragma once
// The setter contract: a component that turns a small index into a presentation state of its
// node (a colour, a sprite, a sound, a tween). Widgets and presenters call Set(index); the scene
// data decides what each index looks like.
//
// `option` 0 marks a change caused by the user; any other value is a silent refresh, on which
// sound and vibration setters stay quiet. `immediate` makes tween setters jump to their end.
// Indexes outside a setter's lists leave those lists' properties alone.

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace game {

class SetterBaseStatic;
class SetterEvent;

class SetterBase : public engine::Component {
    ENGINE_COMPONENT(SetterBase)

  public:
    void Reflect(engine::Reflector& r) override;

    // Every Set on this setter applies entry 0, whatever the caller passes.
    bool ForceIndexToZero() const { return ForceIndexToZero_; }
    void SetForceIndexToZero(bool value) { ForceIndexToZero_ = value; }

    void Set(int index, int option = 0, bool immediate = false) {
        Set_(ForceIndexToZero_ ? 0 : index, option, immediate);
    }

  protected:
    // Applies entry `index` of the setter's lists. Calling it twice with the same index is
    // harmless: every call applies the whole entry again.
    virtual void Set_(int index, int option, bool immediate) = 0;

  private:
    friend class SetterBaseStatic;

    bool ForceIndexToZero_ = false;
};

}  // namespace game
