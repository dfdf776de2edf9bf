/*
 * Keeps a tree of volume groups under one master and lets callers set their volumes by parameter
 * name. Volumes are stored in decibels, and a group's linear gain is worked out on request from
 * its own volume and those of its ancestors. A parameter is only a name bound to a group, so
 * setting it changes that group directly.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioMixerGroup::SetVolume(float decibels) {
    // NaN is replaced by 0 dB because clamp would let it through.
    volumeDb_ = std::isnan(decibels)
                    ? 0.0f
                    : std::clamp(decibels, AudioMixer::kSilentDecibels, AudioMixer::kMaxDecibels);
}

// Multiplying gains equals adding decibels: -20 dB under a -20 dB parent gives 0.1 * 0.1 = 0.01.
// One silent ancestor makes the result 0.
float AudioMixerGroup::Gain() const {
    float gain = 1;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) {
        gain *= AudioMixer::DecibelToLinear(g->volumeDb_);
    }
    return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    groups_.push_back(
        std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(this, "Master", nullptr)));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    // Groups are held by pointer, so references returned earlier stay valid when the list grows.
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(
        new AudioMixerGroup(this, std::move(name), parent ? parent : &Master())));
    return *groups_.back();
}

// With duplicate names, the group added first is found.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_) {
        if (g->Name() == name) return g.get();
    }
    return nullptr;
}

// Exposing a name again binds it to the new group instead of adding a second entry.
void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup& group) {
    for (Exposed& e : exposed_) {
        if (e.name == parameter) {
            e.group = &group;
            return;
        }
    }
    exposed_.push_back(Exposed{std::move(parameter), &group});
}

const AudioMixer::Exposed* AudioMixer::Find(std::string_view parameter) const {
    for (const Exposed& e : exposed_) {
        if (e.name == parameter) return &e;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Exposed* e = Find(parameter);
    if (!e) return false;
    e->group->SetVolume(decibels);
    return true;
}

// For an unknown parameter `decibels` is left untouched.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const Exposed* e = Find(parameter);
    if (!e) return false;
    decibels = e->group->Volume();
    return true;
}

// Returns the group to 0 dB, not to an earlier volume.
bool AudioMixer::ClearFloat(std::string_view parameter) {
    return SetFloat(parameter, 0.0f);
}

float AudioMixer::DecibelToLinear(float decibels) {
    // The floor maps to exactly 0, not to a tiny gain.
    if (decibels <= kSilentDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::LinearToDecibel(float linear) {
    // Written as a negation so that NaN is caught along with zero and negative input.
    if (!(linear > 0.0f)) return kSilentDecibels;
    return std::max(20.0f * std::log10(linear), kSilentDecibels);
}

}  // namespace engine
