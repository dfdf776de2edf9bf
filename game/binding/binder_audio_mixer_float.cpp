/*
 * Carries a float between a binding and a named mixer parameter, converting between volume and
 * decibels on both paths when asked.
 */
#include "game/binding/binder_audio_mixer_float.h"

#include <algorithm>
#include <cmath>

namespace game {

void BinderAudioMixer_float::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
    r.Field("ValueName", ValueName_);
    r.Field("ConvertToDecibel", ConvertToDecibel_);
}

float BinderAudioMixer_float::ToDecibel(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    // The logarithm of 0 is minus infinity, so silence goes straight to the floor.
    if (v <= 0) return -80;
    // A volume of 0.5 gives about -6 dB; 0.00001 gives -100, raised to -80.
    return std::clamp(20 * std::log10(v), -80.0f, 0.0f);
}

float BinderAudioMixer_float::FromDecibel(float decibels) {
    // -20 dB gives 0.1, but -80 dB gives 0.0001, so a volume of 0 does not come back as exactly 0.
    return std::pow(10.0f, decibels / 20);
}

void BinderAudioMixer_float::Write(const float& value) {
    Target()->SetFloat(ValueName_, ConvertToDecibel_ ? ToDecibel(value) : value);
}

std::optional<float> BinderAudioMixer_float::State() const {
    float v = 0;
    if (!Target()->GetFloat(ValueName_, v)) return std::nullopt;
    return v;
}

void BinderAudioMixer_float::Read(const std::optional<float>& state) {
    // Leaves the binding's value as it was when the parameter could not be read.
    if (!state) return;
    Binding()->SetValue(ConvertToDecibel_ ? FromDecibel(*state) : *state);
}

}  // namespace game
