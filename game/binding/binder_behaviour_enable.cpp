#include "game/binding/binder_behaviour_enable.h"

namespace game {

void BinderBehaviour_enable::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
    r.Field("Invert", Invert_);
}

void BinderBehaviour_enable::Write(const std::int32_t& value) {
    Target()->SetEnabled(((value != 0) != Invert_));
}

bool BinderBehaviour_enable::State() const {
    return Target()->Enabled();
}

void BinderBehaviour_enable::Read(const bool& state) {
    Binding()->SetBool(state, Invert_);
}

}  // namespace game
