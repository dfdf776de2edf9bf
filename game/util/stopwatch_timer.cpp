/*
 * A pausable timer counting in clock ticks. Finished stretches are banked in _elapsed, the current
 * one is measured from _start_time, and readings add the two without stopping the timer.
 */
#include "game/util/stopwatch_timer.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/time_span.h"

namespace game {

std::int64_t Timer::Now() { return engine::Clock::UtcNow().Ticks(); }

std::int64_t Timer::Running() const { return _measuring ? Now() - _start_time : 0; }

void Timer::Start() {
    // Restarting while running would move _start_time and lose the current stretch.
    if (_measuring) return;
    _start_time = Now();
    _measuring = true;
}

void Timer::Stop() {
    if (!_measuring) return;
    _elapsed += Now() - _start_time;
    _measuring = false;
}

void Timer::Pause(bool pause) {
    if (pause)
        Stop();
    else
        Start();
}

// Clears the offset and the running state too, so Start is needed to measure again.
void Timer::Reset() { *this = Timer{}; }

float Timer::Elapsed() const {
    return static_cast<float>(static_cast<double>(_elapsed + Running()) / kTicksPerSecond);
}

float Timer::ElapsedAddedOffset() const {
    return static_cast<float>(static_cast<double>(_elapsed + Running() + _offset) / kTicksPerSecond);
}

// Adds to the banked time, whereas SetOffset replaces its value, which only ElapsedAddedOffset
// counts.
void Timer::AddElapsed(float sec) { _elapsed += static_cast<std::int64_t>(static_cast<double>(sec) * kTicksPerSecond); }

void Timer::SetOffset(float sec) { _offset = static_cast<std::int64_t>(static_cast<double>(sec) * kTicksPerSecond); }

std::string Timer::ToString(float time, std::string_view format) {
    const auto ticks = static_cast<std::int64_t>(std::trunc(static_cast<double>(time) * kTicksPerSecond));
    return engine::TimeSpan(ticks).ToString(format);
}

}  // namespace game
