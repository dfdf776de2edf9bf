/*
 * Passes a bool through to the target's mute property, and reads state and changes back from it.
 */
#include "game/binding/binder_vibrate_mute.h"

namespace game {

void BinderVibrate_mute::Apply(bool on) {
    Target()->Mute().SetValue(on);
}

bool BinderVibrate_mute::State() const {
    return Target()->Mute().Value();
}

rx::Observable<bool> BinderVibrate_mute::TargetChanges() {
    return Target()->Mute().Skip(1);
}

}  // namespace game
