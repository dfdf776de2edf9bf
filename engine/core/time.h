#pragma once
// Game time, advanced once per frame by the engine. Scaled time stops when the scale is 0;
// unscaled time always follows the wall clock (or the fixed step).

#include <cstdint>

namespace engine {

class Time {
  public:
    static double GameTime() { return time_; }
    static float DeltaTime() { return static_cast<float>(deltaTime_); }
    static double UnscaledTime() { return unscaledTime_; }
    static float UnscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
    static std::int64_t FrameCount() { return frameCount_; }
    static float TimeScale() { return static_cast<float>(timeScale_); }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Seconds since start-up by the wall clock, whatever the frame loop did.
    static double RealtimeSinceStartup();
    // Longest frame step taken in one go (a stall or a breakpoint does not jump animations).
    static float MaximumDeltaTime() { return static_cast<float>(maximumDeltaTime_); }
    static void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

    // Called by the engine: one frame of `unscaledDelta` seconds. `idleSeconds` is time the
    // loop slept without frames; it moves the clocks but not the per-frame deltas.
    static void Advance(double unscaledDelta, double idleSeconds = 0);
    static void ResetForTests();

  private:
    static inline double time_ = 0;
    static inline double deltaTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double unscaledDeltaTime_ = 0;
    static inline std::int64_t frameCount_ = 0;
    static inline double timeScale_ = 1;
    static inline double maximumDeltaTime_ = 1.0 / 3.0;
};

}  // namespace engine
