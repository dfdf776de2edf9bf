/*
 * Passes the angle through unconverted; a Continuous read compares State once per frame.
 */
#include "game/binding/binder_camera_field_of_view.h"

namespace game {

void BinderCamera_fieldOfView::Apply(float value) {
    Target()->SetFieldOfView(value);
}

float BinderCamera_fieldOfView::State() const {
    return Target()->FieldOfView();
}

}  // namespace game
