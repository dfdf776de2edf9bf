#pragma once
// Passes a bool-like int to a bool event as GetBool("Invert"); continuously it passes every
// published int, even one with the same truth as the last.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_base_event.h"
#include "game/binding/binding_int.h"
#include "game/binding/scene_event.h"

namespace game {

class ActionBool_Binding : public BinderBaseEvent<BindingIntBase> {
    ENGINE_COMPONENT(ActionBool_Binding)

  public:
    using TargetEvent = SceneEvent<bool>;

    void Reflect(engine::Reflector& r) override;

    TargetEvent& Target() { return Target_; }
    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }

    void SubscribeBinding() override;
    void SetTarget() override;

  private:
    TargetEvent Target_;
    bool Invert_ = false;
};

}  // namespace game
