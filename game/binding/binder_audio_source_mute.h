#pragma once
// Binds a bool-like int to an audio source's mute ("Invert": the int means "sound on"); polled.

#include "engine/audio/audio_source_component.h"
#include "engine/scene/component_registry.h"
#include "game/binding/binder_bool_property.h"

namespace game {

class BinderAudioSource_mute : public BinderBoolProperty<engine::AudioSource> {
    ENGINE_COMPONENT(BinderAudioSource_mute)

  protected:
    void Apply(bool on) override;
    bool State() const override;
};

}  // namespace game
