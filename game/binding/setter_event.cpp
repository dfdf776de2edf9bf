/*
 * Routes three life-cycle callbacks through Apply, each with its own flag and index, to one shared
 * list of targets.
 */
#include "game/binding/setter_event.h"

#include "game/binding/setter_base_static.h"

namespace game {

void SetterEvent::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("_WhenStarted", WhenStarted_);
    r.Field("_WhenStartedValue", WhenStartedValue_);
    r.Field("_WhenEnabled", WhenEnabled_);
    r.Field("_WhenEnabledValue", WhenEnabledValue_);
    r.Field("_WhenDisabled", WhenDisabled_);
    r.Field("_WhenDisabledValue", WhenDisabledValue_);
    r.Field("Targets", Targets_);
}

void SetterEvent::Start() {
    Apply(WhenStarted_, WhenStartedValue_);
}
void SetterEvent::OnEnable() {
    Apply(WhenEnabled_, WhenEnabledValue_);
}
void SetterEvent::OnDisable() {
    Apply(WhenDisabled_, WhenDisabledValue_);
}

// The value is only a request: a target with ForceIndexToZero gets 0 even when the value is 2.
// Immediate is false, so tween setters are not told to jump to their end.
void SetterEvent::Apply(bool when, int value) {
    if (when) SetterBaseStatic::Set(Targets_, value, 0, false);
}

}  // namespace game
