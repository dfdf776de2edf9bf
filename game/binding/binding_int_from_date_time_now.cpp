/*
 * Compares the clock with two window edges at each refresh and stores the outcome as 0 or 1 in a
 * reactive property. Readers and subscribers see that stored result, so a changed edge, offset or
 * Invert shows only after the next Refresh.
 */
#include "game/binding/binding_int_from_date_time_now.h"

#include "engine/core/clock.h"
#include "game/util/csharp_extension.h"
#include "game/util/reflect_property.h"

namespace game {

using engine::DateTime;

namespace {

// The end of a window in UTC ticks; an open side is the first or last instant.
std::int64_t WindowEdge(const BindingDateTimeBase* edge, std::int64_t open, std::int64_t offset) {
    // Edges are brought to UTC so that their ticks can be compared directly with those of UtcNow.
    const DateTime utc(edge ? BindingDateTime::ToUtcTicks(edge->Value()) : open,
                       engine::DateTimeKind::Utc);
    // Saturation matters for an open end: MaxTicks plus a positive offset stays at MaxTicks.
    return CSharpExtension::AddNoException(utc, engine::TimeSpan(offset)).Ticks();
}

}  // namespace

void BindingInt_FromDateTimeNow::Reflect(engine::Reflector& r) {
    BindingIntBase::Reflect(r);
    ReflectProperty(r, "_Value", Value_);
    r.Field("_Start", Start_);
    r.Field("_End", End_);
    r.Field("_StartOffset", StartOffset_);
    r.Field("_EndOffset", EndOffset_);
    r.Field("Invert", Invert_);
}

void BindingInt_FromDateTimeNow::Refresh() {
    const std::int64_t begin = WindowEdge(Start_.Get(), DateTime::MinTicks, StartOffset_);
    const std::int64_t end = WindowEdge(End_.Get(), DateTime::MaxTicks, EndOffset_);
    const std::int64_t now = engine::Clock::UtcNow().Ticks();
    // With begin 100 and end 200, now 100 is inside and now 200 is outside, so adjoining windows
    // never overlap. If begin is not before end, no time is inside.
    const bool inside = begin <= now && now < end;
    Value_.SetValue(inside != Invert_ ? 1 : 0);
}

}  // namespace game
