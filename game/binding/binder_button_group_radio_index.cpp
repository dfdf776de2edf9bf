/*
 * Moves the group's index both ways unchanged. TargetChanges replaces BinderProperty's per-frame
 * poll, so a Continuous read runs only when the group publishes a change.
 */
#include "game/binding/binder_button_group_radio_index.h"

namespace game {

void BinderButtonGroupRadio_Index::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
}

void BinderButtonGroupRadio_Index::Write(const std::int32_t& value) {
    Target()->SetIndex(value);
}

int BinderButtonGroupRadio_Index::State() const {
    return Target()->Index();
}

void BinderButtonGroupRadio_Index::Read(const int& state) {
    Binding()->SetValue(state);
}

rx::Observable<int> BinderButtonGroupRadio_Index::TargetChanges() {
    return Target()->OnChange();
}

}  // namespace game
