/*
 * Keeps a date-time as UTC ticks in one reactive property: writes are turned into ticks, and both
 * reads and the stream turn them back through FromTicks. SetNow and Reset go through the virtual
 * SetValue, so the derived type decides what a write does.
 */
#include "game/binding/binding_date_time.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "game/util/csharp_extension.h"
#include "game/util/reflect_property.h"

namespace game {

using engine::DateTime;
using engine::DateTimeKind;

void BindingDateTimeBase::SetNow(bool local) {
    SetValue(local ? engine::Clock::Now() : engine::Clock::UtcNow());
}

void BindingDateTimeBase::SetNow(engine::TimeSpan timeSpan, bool local) {
    const DateTime now = local ? engine::Clock::Now() : engine::Clock::UtcNow();
    SetValue(CSharpExtension::AddNoException(now, timeSpan));
}

void BindingDateTimeBase::Reset() {
    SetValue(DateTime(0, DateTimeKind::Utc));
}

DateTime BindingDateTime::FromTicks(std::int64_t ticks) {
    // Stored values may come from old or damaged data; a getter never throws, so ticks past
    // the last representable instant read as that instant.
    const std::int64_t masked = ticks & 0x3FFFFFFFFFFFFFFF;
    // The mask clears the top two bits, so the result is never negative; -1 becomes 2^62 - 1,
    // which the min then cuts to MaxTicks.
    return DateTime(std::min(masked, DateTime::MaxTicks), DateTimeKind::Utc);
}

std::int64_t BindingDateTime::ToUtcTicks(DateTime value) {
    // Ticks carry no kind, so a value that is not UTC must be converted before its ticks are
    // taken.
    return value.Kind() == DateTimeKind::Utc ? value.Ticks() : value.ToUniversalTime().Ticks();
}

DateTime BindingDateTime::Value() const {
    return FromTicks(Value_.Value());
}

void BindingDateTime::SetValue(DateTime value) {
    Value_.SetValue(ToUtcTicks(value));
}

rx::Observable<DateTime> BindingDateTime::AsObservable() const {
    return Value_.Select([](const std::int64_t& ticks) { return FromTicks(ticks); });
}

void BindingDateTime::Reflect(engine::Reflector& r) {
    BindingDateTimeBase::Reflect(r);
    ReflectProperty(r, "_Value", Value_);
}

}  // namespace game
