#pragma once
// A mixer: a tree of named groups under "Master", each with a volume in decibels, and
// parameters exposed by name that set those volumes (SetFloat / GetFloat). A voice routed to a
// group is attenuated by that group and every group above it.
// -80 dB and below is silence; otherwise linear = 10^(dB / 20). Volumes are clamped to
// [-80, 20] dB.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
  public:
    const std::string& Name() const { return name_; }
    AudioMixerGroup* Parent() const { return parent_; }
    AudioMixer& Mixer() const { return *mixer_; }
    float Volume() const { return volumeDb_; }  // dB
    void SetVolume(float decibels);
    // This group's and its parents' attenuation, linear.
    float Gain() const;

  private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
        : mixer_(mixer), name_(std::move(name)), parent_(parent) {}
    AudioMixer* mixer_;
    std::string name_;
    AudioMixerGroup* parent_;
    float volumeDb_ = 0;
};

class AudioMixer {
  public:
    static constexpr float kSilentDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    explicit AudioMixer(std::string name = "Mixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const { return name_; }
    AudioMixerGroup& Master() { return *groups_.front(); }
    // Under `parent`, Master when null. Names need not be unique; FindGroup gives the first.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;

    // Makes `parameter` stand for the volume of `group` (replacing an earlier binding).
    void ExposeVolume(std::string parameter, AudioMixerGroup& group);
    // False when no such parameter is exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to 0 dB.
    bool ClearFloat(std::string_view parameter);

    static float DecibelToLinear(float decibels);
    static float LinearToDecibel(float linear);

  private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    const Exposed* Find(std::string_view parameter) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

}  // namespace engine
