/*
 * Sits between callers and one backend, remembering for each voice its own volume, its group and
 * the product last sent. SetVolume and SetGroup recompute that product at once; Update does so for
 * every surviving voice, which is how mixer changes arrive. The backend issues the ids and decides
 * whether a voice is still alive.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/sdl_audio_backend.h"

namespace engine {

std::unique_ptr<AudioBackend> AudioSystem::CreateDefaultBackend() {
    return std::make_unique<SdlAudioBackend>();
}

// A null backend is replaced by the silent one, so backend_ can be used without checks.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

// A volume of 0.5 in a group with a linear gain of 0.5 gives 0.25. An unchanged product is not
// sent again, which matters because Update comes here for each live voice.
void AudioSystem::Apply(VoiceId id, Voice& voice) {
    const float effective =
        std::clamp(voice.volume, 0.0f, 1.0f) * (voice.group ? voice.group->Gain() : 1.0f);
    if (effective == voice.applied) return;
    voice.applied = effective;
    backend_->SetVolume(id, effective);
}

VoiceId AudioSystem::Play(const AudioClip& clip, float volume, float pitch, bool loop,
                          const AudioMixerGroup* group) {
    const float effective = std::clamp(volume, 0.0f, 1.0f) * (group ? group->Gain() : 1.0f);
    const VoiceId id = backend_->Play(clip, PlayParams{effective, pitch, loop});
    // Storing the product as applied keeps the first Update from resending it.
    if (id != kNoVoice) voices_[id] = Voice{volume, group, effective};
    return id;
}

void AudioSystem::Stop(VoiceId voice) {
    backend_->Stop(voice);
    voices_.erase(voice);
}

void AudioSystem::StopAll() {
    backend_->StopAll();
    voices_.clear();
}

void AudioSystem::SetPaused(VoiceId voice, bool paused) {
    backend_->SetPaused(voice, paused);
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    Apply(voice, it->second);
}

void AudioSystem::SetGroup(VoiceId voice, const AudioMixerGroup* group) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.group = group;
    Apply(voice, it->second);
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    return backend_->IsPlaying(voice);
}
bool AudioSystem::IsPaused(VoiceId voice) const {
    return backend_->IsPaused(voice);
}
void AudioSystem::PauseAll(bool paused) {
    backend_->PauseAll(paused);
}

void AudioSystem::Update(float unscaledDeltaTime) {
    backend_->Update(unscaledDeltaTime);
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Both tests are needed: a paused voice is not playing but must keep its entry.
        if (!backend_->IsPlaying(it->first) && !backend_->IsPaused(it->first)) {
            it = voices_.erase(it);
        } else {
            Apply(it->first, it->second);
            ++it;
        }
    }
}

}  // namespace engine
