/*
 * Passes the float through unscaled; BinderProperty checks that the target exists before either
 * method runs.
 */
#include "game/binding/binder_audio_source_volume.h"

namespace game {

void BinderAudioSource_volume::Apply(float value) {
    Target()->SetVolume(value);
}

float BinderAudioSource_volume::State() const {
    return Target()->Volume();
}

}  // namespace game
