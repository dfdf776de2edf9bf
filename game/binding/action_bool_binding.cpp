/*
 * Sends a binding's bool form to the event, once through SetTarget or on each published value
 * through SubscribeBinding.
 */
#include "game/binding/action_bool_binding.h"

namespace game {

void ActionBool_Binding::Reflect(engine::Reflector& r) {
    BinderBaseEvent::Reflect(r);
    r.Field("Target", Target_);
    r.Field("Invert", Invert_);
}

void ActionBool_Binding::SetTarget() {
    if (Binding()) Target_.Invoke(Binding()->GetBool(Invert_));
}

void ActionBool_Binding::SubscribeBinding() {
    // The binding must be set before this call.
    Disposer.Add(Binding()->AsObservableBool(Invert_).Subscribe([this](const bool& v) { Target_.Invoke(v); }));
}

}  // namespace game
