/*
 * Replaces the per-frame poll with the button's own stream, whose raw values still pass through
 * Read for Invert.
 */
#include "game/binding/binder_button_toggle.h"

namespace game {

void BinderButton_Toggle::Apply(bool on) {
    Target()->SetToggle(on);
}

bool BinderButton_Toggle::State() const {
    return Target()->Toggle();
}

rx::Observable<bool> BinderButton_Toggle::TargetChanges() {
    return Target()->OnChangeToggle();
}

}  // namespace game
