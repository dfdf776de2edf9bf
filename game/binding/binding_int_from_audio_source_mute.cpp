/*
 * Reads and writes the mute flag directly on the referenced source, with the same XOR in both
 * directions.
 */
#include "game/binding/binding_int_from_audio_source_mute.h"

#include "rx/time_streams.h"

namespace game {

void BindingInt_FromAudioSource_mute::Reflect(engine::Reflector& r) {
    BindingIntBase::Reflect(r);
    r.Field("_Reference", Reference_);
    r.Field("Invert", Invert_);
}

std::int32_t BindingInt_FromAudioSource_mute::Value() const {
    const engine::AudioSource* source = Reference_.Get();
    // The comparison binds tighter than the &&, so a missing source gives 0 whether or not Invert
    // is set.
    return source && source->Mute() != Invert_ ? 1 : 0;
}

void BindingInt_FromAudioSource_mute::SetValue(std::int32_t value) {
    // Undoes the XOR of Value: with Invert, writing 1 clears the mute, and Value then reads 1
    // again.
    if (auto* source = Reference_.Get()) source->SetMute((value != 0) != Invert_);
}

rx::Observable<std::int32_t> BindingInt_FromAudioSource_mute::AsObservable() const {
    // The poll may outlive this component; it then reads 0.
    engine::Ref<const BindingInt_FromAudioSource_mute> self(this);
    return rx::EveryValueChanged([self] { return self ? self->Value() : 0; });
}

}  // namespace game
