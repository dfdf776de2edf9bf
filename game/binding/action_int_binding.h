#pragma once
// Passes an int binding's value to an int event.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_base_event.h"
#include "game/binding/binding_int.h"
#include "game/binding/scene_event.h"

namespace game {

class ActionInt_Binding : public BinderBaseEvent<BindingIntBase> {
    ENGINE_COMPONENT(ActionInt_Binding)

  public:
    using TargetEvent = SceneEvent<std::int32_t>;

    void Reflect(engine::Reflector& r) override;

    TargetEvent& Target() { return Target_; }

    void SubscribeBinding() override;
    void SetTarget() override;

  private:
    TargetEvent Target_;
};

}  // namespace game
