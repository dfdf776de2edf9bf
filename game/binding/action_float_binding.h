#pragma once
// Passes a float binding's value to a float event.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_base_event.h"
#include "game/binding/binding_float.h"
#include "game/binding/scene_event.h"

namespace game {

class ActionFloat_Binding : public BinderBaseEvent<BindingFloatBase> {
    ENGINE_COMPONENT(ActionFloat_Binding)

  public:
    using TargetEvent = SceneEvent<float>;

    void Reflect(engine::Reflector& r) override;

    TargetEvent& Target() { return Target_; }

    void SubscribeBinding() override;
    void SetTarget() override;

  private:
    TargetEvent Target_;
};

}  // namespace game
