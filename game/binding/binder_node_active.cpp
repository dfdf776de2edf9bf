#include "game/binding/binder_node_active.h"

namespace game {

void BinderNode_active::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
    r.Field("Invert", Invert_);
}

void BinderNode_active::Write(const std::int32_t& value) {
    Target()->SetActive(((value != 0) != Invert_));
}

bool BinderNode_active::State() const {
    return Target()->ActiveSelf();
}

void BinderNode_active::Read(const bool& state) {
    Binding()->SetBool(state, Invert_);
}

}  // namespace game
