/*
 * Simulates playback with countdowns: Play stores the seconds a voice will last, Update subtracts
 * elapsed time and erases voices that run out, and the queries look at what is left. The play
 * records are separate and outlive their voices.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <iterator>

namespace engine {

VoiceId NullAudioBackend::Play(const AudioClip& clip, const PlayParams& params) {
    if (!clip) return kNoVoice;
    const VoiceId id = next_++;
    // The floor of 0.01 keeps the division valid for zero, negative or NaN pitch. A 2 s clip at
    // pitch 0.5 lasts 4 s.
    const float pitch = params.pitch > 0.01f ? params.pitch : 0.01f;
    voices_[id] =
        Voice{clip.Length() / pitch, std::clamp(params.volume, 0.0f, 1.0f), params.loop, false};
    // The record keeps volume and pitch as requested, before clamping.
    plays_.push_back(PlayRecord{id, clip.Name(), params.volume, params.pitch, params.loop});
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void NullAudioBackend::StopAll() {
    voices_.clear();
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.paused;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

float NullAudioBackend::Volume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second.volume : -1.0f;
}

void NullAudioBackend::Update(float dt) {
    // A global pause stops the clock without marking voices paused, so IsPlaying stays true for
    // them.
    if (allPaused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.loop && !v.paused) v.remaining -= dt;
        // erase returns the next iterator, so the loop stays valid while removing.
        it = !v.loop && v.remaining <= 0 ? voices_.erase(it) : std::next(it);
    }
}

}  // namespace engine
