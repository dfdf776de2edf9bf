#pragma once
// Binds a float to a camera's field of view in degrees.

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/camera.h"
#include "game/binding/binder_property.h"
#include "game/binding/binding_float.h"

namespace game {

class BinderCamera_fieldOfView : public BinderProperty<BindingFloatBase, engine::Camera, float> {
    ENGINE_COMPONENT(BinderCamera_fieldOfView)

  public:
    using Base = BinderProperty<BindingFloatBase, engine::Camera, float>;

    void Reflect(engine::Reflector& r) override;

  protected:
    void Write(const float& value) override;
    float State() const override;
    void Read(const float& state) override;

  private:
};

}  // namespace game
