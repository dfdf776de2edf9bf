/*
 * Switches the target component; Invert is already applied to the flag and is applied to State's
 * result by Read.
 */
#include "game/binding/binder_behaviour_enable.h"

namespace game {

void BinderBehaviour_enable::Apply(bool on) {
    Target()->SetEnabled(on);
}

bool BinderBehaviour_enable::State() const {
    return Target()->Enabled();
}

}  // namespace game
