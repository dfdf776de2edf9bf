#pragma once
// The frame loop's bridge to the reactive scheduler and the tweens.

#include <optional>

namespace engine {

class FrameLibraries {
  public:
    // Once per engine: liveness of tween targets, scheduler wake-ups.
    static void Install();
    static void BeginFrame();
    static void RunScheduler();
    static void RunTweens();
    static void RunLateScheduler();
    static bool WantsFrame();
    static std::optional<double> SecondsUntilNextDue();
};

}  // namespace engine
