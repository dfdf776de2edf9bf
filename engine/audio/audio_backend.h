#pragma once
// Where sounds are played. A voice is one playing clip; its id stays valid (and reads as not
// playing) after the voice ends. Volumes are linear in [0, 1]; mixer attenuation is applied
// above this layer (AudioSystem).

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct PlayParams {
    float volume = 1;
    float pitch = 1;  // playback speed: 2 = an octave up and half as long
    bool loop = false;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // kNoVoice when the clip cannot be played (logged).
    virtual VoiceId Play(const AudioClip& clip, const PlayParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Started, not finished, not stopped and not paused.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    // Everything, on top of each voice's own pause (application pause, full-screen ads).
    virtual void PauseAll(bool paused) = 0;
    // Once per frame with unscaled time.
    virtual void Update(float /*unscaledDeltaTime*/) {}
    // False when nothing is heard (the null backend, or no device).
    virtual bool Audible() const = 0;
};

}  // namespace engine
