/*
 * Answers what time it is from one shared state: a fixed time wins over a source, and a source
 * over the system clock. SetSource and SetFixed each clear the other's setting. ScopedClock copies
 * the whole state before overriding it and puts it back at the end, so nested scopes must end in
 * reverse order.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <memory>
#include <utility>

namespace engine {

// A fixed time is kept apart from general sources so that Advance can move it.
Clock::State& Clock::Current() {
    static State state;
    return state;
}

DateTime Clock::SystemUtcNow() {
    using namespace std::chrono;
    // One unit is 1/10,000,000 s, the 100 ns tick of DateTime, so the count adds straight onto the
    // epoch ticks.
    const auto since1970 = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return DateTime(DateTime::UnixEpochTicks + since1970.count(), DateTimeKind::Utc);
}

DateTime Clock::UtcNow() {
    State& s = Current();
    if (s.fixed) return DateTime(s.fixedTicks, DateTimeKind::Utc);
    if (s.source) return DateTime::SpecifyKind(s.source(), DateTimeKind::Utc);
    return SystemUtcNow();
}

DateTime Clock::Now() {
    return UtcNow().ToLocalTime();
}

void Clock::SetSource(Source source) {
    State& s = Current();
    s.fixed = false;
    s.source = std::move(source);
}

void Clock::SetFixed(DateTime utc) {
    State& s = Current();
    s.source = nullptr;
    s.fixed = true;
    s.fixedTicks = utc.Ticks();
}

void Clock::Advance(TimeSpan span) {
    // Read before SetFixed, which drops the source this time may come from.
    const DateTime now = UtcNow();
    SetFixed(now.AddSaturating(span));
}

bool Clock::IsOverridden() {
    const State& s = Current();
    return s.fixed || static_cast<bool>(s.source);
}

ScopedClock::ScopedClock(DateTime utc) : previous_(Clock::Current()) {
    Clock::SetFixed(utc);
}

ScopedClock::ScopedClock(Clock::Source source) : previous_(Clock::Current()) {
    Clock::SetSource(std::move(source));
}

ScopedClock::~ScopedClock() {
    Clock::Current() = std::move(previous_);
}

}  // namespace engine
