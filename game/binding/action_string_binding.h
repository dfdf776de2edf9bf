#pragma once
// Passes any binding as text to a text event, formatted with "Format" (default "G") in the
// current culture.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_base_event.h"
#include "game/binding/binding_base.h"
#include "game/binding/scene_event.h"

namespace game {

class ActionString_Binding : public BinderBaseEvent<BindingBase> {
    ENGINE_COMPONENT(ActionString_Binding)

  public:
    using TargetEvent = SceneEvent<std::optional<std::string>>;

    void Reflect(engine::Reflector& r) override;

    TargetEvent& Target() { return Target_; }
    const std::string& Format() const { return Format_; }
    void SetFormat(std::string format) { Format_ = std::move(format); }

    void SubscribeBinding() override;
    void SetTarget() override;

  private:
    TargetEvent Target_;
    std::string Format_ = "G";
};

}  // namespace game
