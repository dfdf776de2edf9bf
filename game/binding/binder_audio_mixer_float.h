#pragma once
// Binds a float (a volume 0..1, or a raw value) to an exposed parameter of an audio mixer,
// named by "ValueName"; with "ConvertToDecibel" the value is a volume turned into decibels.

#include <optional>
#include <string>
#include "engine/audio/audio_mixer_component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_property.h"
#include "game/binding/binding_float.h"

namespace game {

class BinderAudioMixer_float
    : public BinderProperty<BindingFloatBase, engine::AudioMixerComponent, std::optional<float>> {
    ENGINE_COMPONENT(BinderAudioMixer_float)

  public:
    using Base = BinderProperty<BindingFloatBase, engine::AudioMixerComponent, std::optional<float>>;

    void Reflect(engine::Reflector& r) override;
    // 20 log10 of the volume clamped to [0, 1], itself clamped to [-80, 0] dB.
    static float ToDecibel(float volume);
    // 10^(dB / 20), not clamped.
    static float FromDecibel(float decibels);

    const std::string& ValueName() const { return ValueName_; }
    void SetValueName(std::string name) { ValueName_ = std::move(name); }
    bool ConvertToDecibel() const { return ConvertToDecibel_; }
    void SetConvertToDecibel(bool value) { ConvertToDecibel_ = value; }

  protected:
    void Write(const float& value) override;
    // Absent when the mixer has no such parameter: then nothing is read back.
    std::optional<float> State() const override;
    void Read(const std::optional<float>& state) override;

  private:
    std::string ValueName_;
    bool ConvertToDecibel_ = false;
};

}  // namespace game
