#pragma once
// The wall clock. Everything that asks for "now" (stopwatches, reward windows, time stamps)
// goes through here, so tests can fix or step the time.

#include <functional>

#include "engine/core/date_time.h"

namespace engine {

class Clock {
  public:
    using Source = std::function<DateTime()>;  // returns the current UTC time

    static DateTime UtcNow();  // kind Utc
    static DateTime Now();     // kind Local, through the system time zone

    // Replaces the clock; an empty source restores the system clock.
    static void SetSource(Source source);
    // A clock that stands still at `utc` (taken as UTC whatever its kind) until moved.
    static void SetFixed(DateTime utc);
    // Moves a fixed clock; with any other clock it fixes the time at now + span first.
    static void Advance(TimeSpan span);
    static bool IsOverridden();
    static void ResetForTests() { SetSource(nullptr); }

    // The system's UTC time, whatever the override.
    static DateTime SystemUtcNow();

  private:
    friend class ScopedClock;
    struct State {
        Source source;
        bool fixed = false;
        int64_t fixedTicks = 0;
    };
    static State& Current();
};

// Replaces the clock for a scope and restores the previous one afterwards.
class ScopedClock {
  public:
    explicit ScopedClock(DateTime utc);
    explicit ScopedClock(Clock::Source source);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    void Set(DateTime utc) { Clock::SetFixed(utc); }
    void Advance(TimeSpan span) { Clock::Advance(span); }

  private:
    Clock::State previous_;
};

}  // namespace engine
