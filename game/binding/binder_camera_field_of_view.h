#pragma once
// Binds a float to a camera's field of view in degrees; polled.

#include "engine/scene/component_registry.h"
#include "engine/ui/camera.h"
#include "game/binding/binder_float_property.h"

namespace game {

class BinderCamera_fieldOfView : public BinderFloatProperty<engine::Camera> {
    ENGINE_COMPONENT(BinderCamera_fieldOfView)

  protected:
    void Apply(float value) override;
    float State() const override;
};

}  // namespace game
