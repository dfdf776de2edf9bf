/*
 * Compares a stored reward end with the UTC clock, in ticks.
 */
#include "game/binding/action_bool_date_time_now.h"

#include "engine/core/clock.h"
#include "game/util/csharp_extension.h"

namespace game {

void ActionBool_DateTimeNow::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("_BindingDateTime", BindingDateTime_);
    r.Field("_ValidTime", ValidTime_);
}

bool ActionBool_DateTimeNow::RewardIsValid() const {
    if (!BindingDateTime_) return false;
    // An end equal to now already counts as over.
    return engine::Clock::UtcNow().Ticks() < BindingDateTime_->Value().Ticks();
}

bool ActionBool_DateTimeNow::RewardDateTimeIsInvalid() const {
    if (!BindingDateTime_) return false;
    const engine::DateTime latest =
        CSharpExtension::AddNoException(engine::Clock::UtcNow(), engine::TimeSpan(ValidTime_));
    // With now at 1000 and a valid time of 100, an end of 1100 is accepted and 1101 is reported as
    // invalid.
    return BindingDateTime_->Value().Ticks() > latest.Ticks();
}

}  // namespace game
