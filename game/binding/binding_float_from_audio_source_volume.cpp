/*
 * Reads and writes the volume directly on the referenced source and keeps no copy, so the stream
 * also picks up volume changes made elsewhere.
 */
#include "game/binding/binding_float_from_audio_source_volume.h"

#include <algorithm>

#include "rx/time_streams.h"

namespace game {

void BindingFloat_FromAudioSource_volume::Reflect(engine::Reflector& r) {
    BindingFloatBase::Reflect(r);
    r.Field("_Reference", Reference_);
}

float BindingFloat_FromAudioSource_volume::Value() const {
    const engine::AudioSource* source = Reference_.Get();
    return source ? source->Volume() : 0;
}

void BindingFloat_FromAudioSource_volume::SetValue(float value) {
    // Writing 1.5 sets the volume to 1 and writing -0.2 sets it to 0; without a source the write
    // is dropped.
    if (auto* source = Reference_.Get()) source->SetVolume(std::clamp(value, Min(), Max()));
}

rx::Observable<float> BindingFloat_FromAudioSource_volume::AsObservable() const {
    // The poll may outlive this component; it then reads 0.
    engine::Ref<const BindingFloat_FromAudioSource_volume> self(this);
    return rx::EveryValueChanged([self] { return self ? self->Value() : 0.0f; });
}

}  // namespace game
