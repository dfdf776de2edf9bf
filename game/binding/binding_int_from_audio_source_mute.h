#pragma once
// An audio source's mute as a bool-like int: 1 when mute XOR "Invert" (so with Invert the int
// means "sound on"). Writing sets the mute. The stream polls the source once per frame, only
// while someone is subscribed.

#include <cstdint>

#include "engine/audio/audio_source_component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binding_int.h"

namespace game {

class BindingInt_FromAudioSource_mute : public BindingIntBase {
    ENGINE_COMPONENT(BindingInt_FromAudioSource_mute)

  public:
    void Reflect(engine::Reflector& r) override;

    std::int32_t Value() const override;
    void SetValue(std::int32_t value) override;
    rx::Observable<std::int32_t> AsObservable() const override;

    engine::AudioSource* Reference() const { return Reference_.Get(); }
    void SetReference(engine::AudioSource* source) { Reference_ = source; }
    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }

  private:
    engine::Ref<engine::AudioSource> Reference_;
    bool Invert_ = false;
};

}  // namespace game
