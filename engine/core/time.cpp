/*
 * Keeps the game clocks: Advance moves scaled and unscaled time once per frame, while real time is
 * read from a steady clock.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
const auto g_start = std::chrono::steady_clock::now();
}

double Time::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

void Time::Advance(double unscaledDelta, double idleSeconds) {
    // With the default maximum, a 2 s stall counts as a third of a second; idle time is added
    // without this limit.
    double dt = std::clamp(unscaledDelta, 0.0, maximumDeltaTime_);
    idleSeconds = std::max(0.0, idleSeconds);
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    unscaledTime_ += dt + idleSeconds;
    time_ += (dt + idleSeconds) * timeScale_;
    ++frameCount_;
}

void Time::ResetForTests() {
    time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    maximumDeltaTime_ = 1.0 / 3.0;
}

}  // namespace engine
