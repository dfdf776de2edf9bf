#pragma once
// Binds a float to an audio source's volume (the source clamps it to [0, 1]).

#include "engine/audio/audio_source_component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_property.h"
#include "game/binding/binding_float.h"

namespace game {

class BinderAudioSource_volume
    : public BinderProperty<BindingFloatBase, engine::AudioSource, float> {
    ENGINE_COMPONENT(BinderAudioSource_volume)

  public:
    using Base = BinderProperty<BindingFloatBase, engine::AudioSource, float>;

    void Reflect(engine::Reflector& r) override;

  protected:
    void Write(const float& value) override;
    float State() const override;
    void Read(const float& state) override;

  private:
};

}  // namespace game
