#pragma once
// The shared sound player: one-shot sounds on a given source, or on the default source that App
// hands over at start-up.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source_component.h"
#include "engine/core/object.h"

namespace game {

class AudioExtension {
  public:
    // Empty until App sets it; reads as empty once its source is destroyed.
    static engine::AudioSource* DefaultSource();
    static void SetDefaultSource(engine::AudioSource* source);

    // `clip` once at `volume` on `source`, or on DefaultSource without one; nothing when both
    // are missing or there is no clip.
    static void Play(const std::shared_ptr<engine::AudioClip>& clip, float volume,
                     engine::AudioSource* source = nullptr);
};

}  // namespace game
