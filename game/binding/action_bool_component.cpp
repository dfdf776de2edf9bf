/*
 * Turns four life-cycle moments into calls of one bool event, all through Perform, which calls at
 * once or starts a timer.
 */
#include "game/binding/action_bool_component.h"

#include "rx/time_streams.h"

namespace game {

void ActionBool_Component::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("_WhenCreated", WhenCreated_.Type);
    r.Field("_WhenCreatedDelay", WhenCreated_.Delay);
    r.Field("_WhenStarted", WhenStarted_.Type);
    r.Field("_WhenStartedDelay", WhenStarted_.Delay);
    r.Field("_WhenEnabled", WhenEnabled_.Type);
    r.Field("_WhenEnabledDelay", WhenEnabled_.Delay);
    r.Field("_WhenDisabled", WhenDisabled_.Type);
    r.Field("_WhenDisabledDelay", WhenDisabled_.Delay);
    r.Field("Target", Target_);
}

void ActionBool_Component::Perform(const Moment& moment) {
    if (moment.Type == ActionBoolType::None) return;
    const bool value = moment.Type == ActionBoolType::True;
    // A zero or negative delay calls the event inside the life-cycle callback itself.
    if (moment.Delay <= 0) {
        Target_.Invoke(value);
        return;
    }
    // The value is fixed when the timer starts. Timers add up: enabling twice within a 2 second
    // delay gives two calls.
    Disposer.Add(rx::Timer(moment.Delay).Subscribe([this, value] { Target_.Invoke(value); }));
}

}  // namespace game
