#pragma once
// The frame loop's bridge to the reactive scheduler, the tweens and the platform listeners.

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
    static void NotifyPaused(bool paused);
};

}  // namespace engine
