#pragma once
// Plays nothing and records what was asked, for tests. Voices run on the time given to
// Update: a one-shot ends after its length ÷ pitch; loops run until stopped.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    struct PlayRecord {
        VoiceId voice = kNoVoice;
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
    };

    VoiceId Play(const AudioClip& clip, const PlayParams& params) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    void PauseAll(bool paused) override { allPaused_ = paused; }
    void Update(float unscaledDeltaTime) override;
    bool Audible() const override { return false; }

    const std::vector<PlayRecord>& Plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    // The current volume of a live voice, or -1.
    float Volume(VoiceId voice) const;
    bool AllPaused() const { return allPaused_; }

  private:
    struct Voice {
        float remaining = 0;  // seconds of playback left; ignored for loops
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<PlayRecord> plays_;
    VoiceId next_ = 1;
    bool allPaused_ = false;
};

}  // namespace engine
