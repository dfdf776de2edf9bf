#pragma once
// Binds a bool-like int to an audio source's mute ("Invert": the int means "sound on").

#include "game/binding/binder_property.h"
#include "game/binding/binding_int.h"
#include "engine/audio/audio_source_component.h"
#include <cstdint>
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace game {

class BinderAudioSource_mute : public BinderProperty<BindingIntBase, engine::AudioSource, bool> {
    ENGINE_COMPONENT(BinderAudioSource_mute)

  public:
    using Base = BinderProperty<BindingIntBase, engine::AudioSource, bool>;

    void Reflect(engine::Reflector& r) override;
    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }

  protected:
    void Write(const std::int32_t& value) override;
    bool State() const override;
    void Read(const bool& state) override;

  private:
    bool Invert_ = false;
};

}  // namespace game
