/*
 * Sends a float binding's value to the event, once or on each published value; SetTarget tolerates
 * a missing binding, SubscribeBinding needs one.
 */
#include "game/binding/action_float_binding.h"

namespace game {

void ActionFloat_Binding::Reflect(engine::Reflector& r) {
    BinderBaseEvent::Reflect(r);
    r.Field("Target", Target_);
}

void ActionFloat_Binding::SetTarget() {
    if (Binding()) Target_.Invoke(Binding()->Value());
}

void ActionFloat_Binding::SubscribeBinding() {
    Disposer.Add(Binding()->AsObservable().Subscribe([this](const float& v) { Target_.Invoke(v); }));
}

}  // namespace game
