#pragma once
// A mixer as scene data: its groups (under "Master") and the parameters it exposes, each the
// volume of one group in decibels. Sources route to it by naming one of its groups; binders set
// its parameters by name (SetFloat / GetFloat).
//
//   {"type": "AudioMixer",
//    "Groups": [{"Name": "BGM"}, {"Name": "SE", "Volume": -6}, {"Name": "UI", "Parent": "SE"}],
//    "ExposedParameters": [{"Name": "VolumeBGM", "Group": "BGM"}, {"Name": "VolumeSE", "Group":
//    "SE"}]}
//
// A group named "Master" sets the master's own volume; an empty parent means the master.
// The mixer is built from these fields the first time it is used (a source may play through it
// before its node wakes), so later field changes are not seen. Entries that name an unknown
// group are logged as errors and skipped: the rest of the mixer still works.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

class AudioMixerComponent : public Component {
    ENGINE_COMPONENT_NAMED(AudioMixerComponent, "AudioMixer")

  public:
    struct GroupEntry {
        std::string Name;
        std::string Parent;  // empty: the master
        float Volume = 0;    // dB

        void Reflect(Reflector& r) {
            r.Field("Name", Name);
            r.Field("Parent", Parent);
            r.Field("Volume", Volume);
        }
    };
    struct ParameterEntry {
        std::string Name;
        std::string Group;

        void Reflect(Reflector& r) {
            r.Field("Name", Name);
            r.Field("Group", Group);
        }
    };

    AudioMixerComponent();
    ~AudioMixerComponent() override;

    void Reflect(Reflector& r) override;

    const std::vector<GroupEntry>& Groups() const { return groups_; }
    void SetGroups(std::vector<GroupEntry> groups);
    const std::vector<ParameterEntry>& ExposedParameters() const { return parameters_; }
    void SetExposedParameters(std::vector<ParameterEntry> parameters);

    // The mixer, built on first use.
    AudioMixer& Mixer();
    // The group with that name ("" and "Master" give the master), or null.
    AudioMixerGroup* FindGroup(std::string_view name);

    // The volume behind an exposed parameter, in dB (clamped to [-80, 20]); false when the
    // mixer exposes no such parameter.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels);
    // Back to 0 dB.
    bool ClearFloat(std::string_view parameter);

  private:
    void Build();

    std::vector<GroupEntry> groups_;
    std::vector<ParameterEntry> parameters_;
    std::unique_ptr<AudioMixer> mixer_;
};

}  // namespace engine
