#include "game/binding/binder_camera_field_of_view.h"

namespace game {

void BinderCamera_fieldOfView::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
}

void BinderCamera_fieldOfView::Write(const float& value) {
    Target()->SetFieldOfView(value);
}

float BinderCamera_fieldOfView::State() const {
    return Target()->FieldOfView();
}

void BinderCamera_fieldOfView::Read(const float& state) {
    Binding()->SetValue(state);
}

}  // namespace game
