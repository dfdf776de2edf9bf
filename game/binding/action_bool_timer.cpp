/*
 * Runs up to two independent timers on one event, one sending true and the other false.
 */
#include "game/binding/action_bool_timer.h"

#include "rx/time_streams.h"

namespace game {

void ActionBool_Timer::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("TrueEnable", True_.Enable);
    r.Field("TrueDelay", True_.Delay);
    r.Field("TrueInterval", True_.Interval);
    r.Field("FalseEnable", False_.Enable);
    r.Field("FalseDelay", False_.Delay);
    r.Field("FalseInterval", False_.Interval);
    r.Field("Target", Target_);
}

void ActionBool_Timer::OnEnable() {
    // With both intervals at 2 and delays of 0 and 1, the event alternates between true and false
    // each second.
    Begin(True_, true);
    Begin(False_, false);
}

void ActionBool_Timer::Begin(const Schedule& schedule, bool value) {
    if (!schedule.Enable) return;
    auto timer = schedule.Interval > 0 ? rx::Timer(schedule.Delay, schedule.Interval)
                                       : rx::Timer(schedule.Delay);
    // Held in Disposer so that disabling stops it; otherwise each enable would add another running
    // timer.
    Disposer.Add(timer.Subscribe([this, value] { Target_.Invoke(value); }));
}

}  // namespace game
