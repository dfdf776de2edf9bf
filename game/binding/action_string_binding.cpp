/*
 * Sends a binding's formatted text to the event, once or on each published value, using Format_
 * both ways; SubscribeBinding needs a binding to be set.
 */
#include "game/binding/action_string_binding.h"

namespace game {

void ActionString_Binding::Reflect(engine::Reflector& r) {
    BinderBaseEvent::Reflect(r);
    r.Field("Target", Target_);
    r.Field("Format", Format_);
}

void ActionString_Binding::SetTarget() {
    if (Binding()) Target_.Invoke(Binding()->ToString(Format_));
}

void ActionString_Binding::SubscribeBinding() {
    Disposer.Add(Binding()->AsObservableString(Format_).Subscribe([this](const std::optional<std::string>& v) { Target_.Invoke(v); }));
}

}  // namespace game
