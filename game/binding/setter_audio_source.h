#pragma once
// Configures an audio source from entry N of each of its lists: the clip (when set), mute,
// loop, priority, volume, pitch, stereo pan, spatial blend and reverb mix.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source_component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterAudioSource : public SetterBase {
    ENGINE_COMPONENT(SetterAudioSource)

  public:
    void Reflect(engine::Reflector& r) override;

    engine::AudioSource* Target() const { return Target_.Get(); }
    void SetTarget(engine::AudioSource* source) { Target_ = source; }
    std::vector<std::shared_ptr<engine::AudioClip>>& Clip() { return Clip_; }
    std::vector<bool>& Mute() { return Mute_; }
    std::vector<bool>& Loop() { return Loop_; }
    // The scene name keeps its historical spelling, "Prioritiy".
    std::vector<int>& Prioritiy() { return Prioritiy_; }
    std::vector<float>& Volume() { return Volume_; }
    std::vector<float>& Pitch() { return Pitch_; }
    std::vector<float>& StereoPan() { return StereoPan_; }
    std::vector<float>& SpatialBlend() { return SpatialBlend_; }
    std::vector<float>& ReverbZoneMix() { return ReverbZoneMix_; }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    engine::Ref<engine::AudioSource> Target_;
    std::vector<std::shared_ptr<engine::AudioClip>> Clip_;
    std::vector<bool> Mute_;
    std::vector<bool> Loop_;
    std::vector<int> Prioritiy_;
    std::vector<float> Volume_;
    std::vector<float> Pitch_;
    std::vector<float> StereoPan_;
    std::vector<float> SpatialBlend_;
    std::vector<float> ReverbZoneMix_;
};

}  // namespace game
