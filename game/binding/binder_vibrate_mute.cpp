#include "game/binding/binder_vibrate_mute.h"

namespace game {

void BinderVibrate_mute::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
    r.Field("Invert", Invert_);
}

void BinderVibrate_mute::Write(const std::int32_t& value) {
    Target()->Mute().SetValue(((value != 0) != Invert_));
}

bool BinderVibrate_mute::State() const {
    return Target()->Mute().Value();
}

void BinderVibrate_mute::Read(const bool& state) {
    Binding()->SetBool(state, Invert_);
}

rx::Observable<bool> BinderVibrate_mute::TargetChanges() {
    return Target()->Mute().Skip(1);
}

}  // namespace game
