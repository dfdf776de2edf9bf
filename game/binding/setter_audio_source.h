/*
 * Holds the target source and one list per property, all read at the same index when a Set reaches
 * Set_. The lists are independent and may differ in length: with two Mute entries and one Volume
 * entry, index 1 changes mute and leaves the volume alone. The accessors only read or replace this
 * stored data, so the audio source itself changes no earlier than the next Set.
 */
#pragma once
// Configures an audio source from entry N of each of its lists: the clip (when set), mute,
// loop, priority, volume, pitch, stereo pan, spatial blend and reverb mix.

#include <memory>
#include <utility>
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

    // May be null, in which case Set_ does nothing.
    engine::AudioSource* Target() const { return Target_.Get(); }
    void SetTarget(engine::AudioSource* source) { Target_ = source; }
    const std::vector<std::shared_ptr<engine::AudioClip>>& Clip() const { return Clip_; }
    // Taken by value and moved in, so a caller that passes a temporary or a moved vector avoids
    // copying the list. The old list is dropped as a whole, not merged.
    void SetClip(std::vector<std::shared_ptr<engine::AudioClip>> value) {
        Clip_ = std::move(value);
    }
    // The reference points at the member itself, so its contents change with the next SetMute.
    const std::vector<bool>& Mute() const { return Mute_; }
    void SetMute(std::vector<bool> value) { Mute_ = std::move(value); }
    const std::vector<bool>& Loop() const { return Loop_; }
    void SetLoop(std::vector<bool> value) { Loop_ = std::move(value); }
    // The scene name keeps its historical spelling, "Prioritiy".
    const std::vector<int>& Prioritiy() const { return Prioritiy_; }
    void SetPrioritiy(std::vector<int> value) { Prioritiy_ = std::move(value); }
    const std::vector<float>& Volume() const { return Volume_; }
    void SetVolume(std::vector<float> value) { Volume_ = std::move(value); }
    const std::vector<float>& Pitch() const { return Pitch_; }
    void SetPitch(std::vector<float> value) { Pitch_ = std::move(value); }
    const std::vector<float>& StereoPan() const { return StereoPan_; }
    void SetStereoPan(std::vector<float> value) { StereoPan_ = std::move(value); }
    const std::vector<float>& SpatialBlend() const { return SpatialBlend_; }
    void SetSpatialBlend(std::vector<float> value) { SpatialBlend_ = std::move(value); }
    const std::vector<float>& ReverbZoneMix() const { return ReverbZoneMix_; }
    void SetReverbZoneMix(std::vector<float> value) { ReverbZoneMix_ = std::move(value); }

  protected:
    // Reached through Set or SetterBaseStatic, which both apply ForceIndexToZero first; calling it
    // directly would bypass that flag.
    void Set_(int index, int option, bool immediate) override;

  private:
    engine::Ref<engine::AudioSource> Target_;
    // Shared ownership keeps each listed clip loaded in memory while this setter holds it.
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
