#include "game/binding/binder_audio_source_volume.h"

namespace game {

void BinderAudioSource_volume::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
}

void BinderAudioSource_volume::Write(const float& value) {
    Target()->SetVolume(value);
}

float BinderAudioSource_volume::State() const {
    return Target()->Volume();
}

void BinderAudioSource_volume::Read(const float& state) {
    Binding()->SetValue(state);
}

}  // namespace game
