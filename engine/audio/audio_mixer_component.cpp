/*
 * Turns the reflected group and parameter lists into a live AudioMixer when something first needs
 * it. Lookups and parameter calls all go through Mixer(), which runs Build once and then keeps
 * returning the same object. Build creates the groups before the parameters, because parameters
 * are bound to groups by name. The destructor detaches voices before the groups are freed.
 */
#include "engine/audio/audio_mixer_component.h"

#include "engine/audio/audio_source_component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {
AudioMixerComponent::AudioMixerComponent() = default;

// The body runs before the members are destroyed, so the groups are still valid while voices are
// detached. A mixer that was never built has no voices to detach.
AudioMixerComponent::~AudioMixerComponent() {
    // Voices routed to our groups must not outlive them.
    if (mixer_) AudioSource::ForgetMixer(*mixer_);
}

void AudioMixerComponent::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("Groups", groups_);
    r.Field("ExposedParameters", parameters_);
}

void AudioMixerComponent::SetGroups(std::vector<GroupEntry> groups) {
    groups_ = std::move(groups);
}

void AudioMixerComponent::SetExposedParameters(std::vector<ParameterEntry> parameters) {
    parameters_ = std::move(parameters);
}

AudioMixer& AudioMixerComponent::Mixer() {
    if (!mixer_) Build();
    return *mixer_;
}

void AudioMixerComponent::Build() {
    const std::string name = GetNode() ? GetNode()->Name() : std::string("Mixer");
    mixer_ = std::make_unique<AudioMixer>(name);
    auto problem = [&](const std::string& what) {
        Log::Error("AudioMixer '" + name + "': " + what);
    };
    // Parents are looked up among the groups added so far, so list a parent before its children:
    // with UI (parent SE) ahead of SE, UI lands under Master.
    for (const GroupEntry& g : groups_) {
        if (g.Name.empty()) {
            problem("a group without a name is skipped");
            continue;
        }
        // The master already exists, so this entry only sets its volume and its Parent is ignored.
        if (g.Name == "Master") {
            mixer_->Master().SetVolume(g.Volume);
            continue;
        }
        AudioMixerGroup* parent = &mixer_->Master();
        if (!g.Parent.empty()) {
            parent = mixer_->FindGroup(g.Parent);
            if (!parent) {
                problem("group '" + g.Name + "' names the unknown parent '" + g.Parent +
                        "'; it goes under Master");
                parent = &mixer_->Master();
            }
        }
        mixer_->AddGroup(g.Name, parent).SetVolume(g.Volume);
    }
    for (const ParameterEntry& p : parameters_) {
        // An empty group name binds to the master; an unknown one gives null and is skipped below.
        AudioMixerGroup* group = p.Group.empty() ? &mixer_->Master() : mixer_->FindGroup(p.Group);
        if (p.Name.empty() || !group) {
            problem("parameter '" + p.Name + "' of group '" + p.Group + "' is skipped");
            continue;
        }
        mixer_->ExposeVolume(p.Name, *group);
    }
}

AudioMixerGroup* AudioMixerComponent::FindGroup(std::string_view name) {
    AudioMixer& m = Mixer();
    if (name.empty()) return &m.Master();
    return m.FindGroup(name);
}

bool AudioMixerComponent::SetFloat(std::string_view parameter, float decibels) {
    return Mixer().SetFloat(parameter, decibels);
}

bool AudioMixerComponent::GetFloat(std::string_view parameter, float& decibels) {
    return Mixer().GetFloat(parameter, decibels);
}

bool AudioMixerComponent::ClearFloat(std::string_view parameter) {
    return Mixer().ClearFloat(parameter);
}

}  // namespace engine
