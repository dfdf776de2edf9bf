/*
 * Sends an int binding's value to the event, once or on each published value; only SetTarget
 * checks that a binding is set.
 */
#include "game/binding/action_int_binding.h"

namespace game {

void ActionInt_Binding::Reflect(engine::Reflector& r) {
    BinderBaseEvent::Reflect(r);
    r.Field("Target", Target_);
}

void ActionInt_Binding::SetTarget() {
    if (Binding()) Target_.Invoke(Binding()->Value());
}

void ActionInt_Binding::SubscribeBinding() {
    Disposer.Add(Binding()->AsObservable().Subscribe([this](const std::int32_t& v) { Target_.Invoke(v); }));
}

}  // namespace game
