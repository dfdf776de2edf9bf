/*
 * Forwards the flag after Invert is resolved, and returns the raw mute for Read to invert.
 */
#include "game/binding/binder_audio_source_mute.h"

namespace game {

void BinderAudioSource_mute::Apply(bool on) {
    Target()->SetMute(on);
}

bool BinderAudioSource_mute::State() const {
    return Target()->Mute();
}

}  // namespace game
