#pragma once
// Sounds through SDL_mixer. The device is opened on the first Play (or Open); when there is no
// audio device, that is logged once and the backend carries on silently as a NullAudioBackend.
// One instance at a time (SDL_mixer's device is global).
//
// Pitch: SDL_mixer has no pitch control, so a voice with pitch ≠ 1 plays a resampled copy of the
// clip (made once per clip and pitch, in steps of 0.01). Speed and length change with the pitch,
// as they do in a real pitch shift; changing the pitch of a playing voice needs a new Play.

#include <memory>

#include "engine/audio/null_audio_backend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
  public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    // Opens the device if not tried yet; true when sounds are heard.
    bool Open();

    VoiceId Play(const AudioClip& clip, const PlayParams& params) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    void PauseAll(bool paused) override;
    void Update(float unscaledDeltaTime) override;
    bool Audible() const override;

  private:
    struct State;
    std::unique_ptr<State> state_;
    NullAudioBackend fallback_;
};

}  // namespace engine
