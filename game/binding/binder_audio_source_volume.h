#pragma once
// Binds a float to an audio source's volume (the source clamps it to [0, 1]); polled.

#include "engine/audio/audio_source_component.h"
#include "engine/scene/component_registry.h"
#include "game/binding/binder_float_property.h"

namespace game {

class BinderAudioSource_volume : public BinderFloatProperty<engine::AudioSource> {
    ENGINE_COMPONENT(BinderAudioSource_volume)

  protected:
    void Apply(float value) override;
    float State() const override;
};

}  // namespace game
