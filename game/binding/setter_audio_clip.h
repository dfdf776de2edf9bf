#pragma once
// Plays clip N once over its audio source, at volume N (1 when the volume list is shorter),
// for changes made by the user (option 0) only. A clip sounds at most once per frame across
// every setter of this kind, so several buttons reacting to one touch play it once.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source_component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterAudioClip : public SetterBase {
    ENGINE_COMPONENT(SetterAudioClip)

  public:
    void Reflect(engine::Reflector& r) override;

    engine::AudioSource* AudioSource() const { return audioSource_.Get(); }
    void SetAudioSource(engine::AudioSource* source) { audioSource_ = source; }
    const std::vector<std::shared_ptr<engine::AudioClip>>& AudioClips() const {
        return audioClips_;
    }
    void SetAudioClips(std::vector<std::shared_ptr<engine::AudioClip>> value) {
        audioClips_ = std::move(value);
    }
    const std::vector<float>& Volumes() const { return volumes_; }
    void SetVolumes(std::vector<float> value) { volumes_ = std::move(value); }

    // Records that `clip` starts in the current frame; false (and nothing recorded) when it
    // already started in this frame.
    static bool TryStart(const engine::AudioClip& clip);
    static void ResetForTests();

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    engine::Ref<engine::AudioSource> audioSource_;
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips_;
    std::vector<float> volumes_;
};

}  // namespace game
