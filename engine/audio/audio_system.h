#pragma once
// The voices of the game over one backend: each voice has its own volume and may be routed to a
// mixer group, whose attenuation (with its parents') multiplies that volume. Mixer changes reach
// playing voices at the next Update (once per frame). The mixers must outlive the voices routed
// to them.

#include <memory>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class AudioSystem {
  public:
    // SDL_mixer, falling back to silence when there is no device.
    static std::unique_ptr<AudioBackend> CreateDefaultBackend();

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

    AudioBackend& Backend() const { return *backend_; }

    VoiceId Play(const AudioClip& clip, float volume = 1, float pitch = 1, bool loop = false,
                 const AudioMixerGroup* group = nullptr);
    void Stop(VoiceId voice);
    void StopAll();
    void SetPaused(VoiceId voice, bool paused);
    // The voice's own volume, before the mixer.
    void SetVolume(VoiceId voice, float volume);
    void SetGroup(VoiceId voice, const AudioMixerGroup* group);
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    void PauseAll(bool paused);

    // Advances the backend, applies mixer changes, forgets finished voices.
    void Update(float unscaledDeltaTime);

    int VoiceCount() const { return static_cast<int>(voices_.size()); }

  private:
    struct Voice {
        float volume = 1;
        const AudioMixerGroup* group = nullptr;
        float applied = -1;
    };
    void Apply(VoiceId id, Voice& voice);

    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace engine
