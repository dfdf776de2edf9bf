#include "game/binding/binder_button_toggle.h"

namespace game {

void BinderButton_Toggle::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
    r.Field("Invert", Invert_);
}

void BinderButton_Toggle::Write(const std::int32_t& value) {
    Target()->SetToggle(((value != 0) != Invert_));
}

bool BinderButton_Toggle::State() const {
    return Target()->Toggle();
}

void BinderButton_Toggle::Read(const bool& state) {
    Binding()->SetBool(state, Invert_);
}

rx::Observable<bool> BinderButton_Toggle::TargetChanges() {
    return Target()->OnChangeToggle();
}

}  // namespace game
