#pragma once

#include <cstdint>

#include "rx/main_thread_scheduler.h"

namespace rx::testing {

// A stand-in for the engine's frame loop: each Step is one frame with chosen times.
class FrameLoop {
  public:
    FrameLoop() { rx::MainThreadScheduler::Instance().Reset(); }
    ~FrameLoop() { rx::MainThreadScheduler::Instance().Reset(); }
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void SetTimeScale(double scale) { timeScale_ = scale; }

    // Starts the next frame `realSeconds` after the previous one, without running it.
    void Begin(double realSeconds) {
        time_.unscaledDeltaTime = realSeconds;
        time_.deltaTime = realSeconds * timeScale_;
        time_.unscaledTime += realSeconds;
        time_.time += time_.deltaTime;
        time_.timeScale = timeScale_;
        time_.frameCount += 1;
        Scheduler().BeginFrame(time_);
    }
    // One whole frame.
    void Step(double realSeconds = 1.0 / 60) {
        Begin(realSeconds);
        Scheduler().RunUpdate();
        Scheduler().RunLateUpdate();
    }
    void Steps(int frames, double realSeconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) Step(realSeconds);
    }

    double Time() const { return time_.time; }
    double UnscaledTime() const { return time_.unscaledTime; }
    std::int64_t Frame() const { return time_.frameCount; }

    static rx::MainThreadScheduler& Scheduler() { return rx::MainThreadScheduler::Instance(); }

  private:
    rx::FrameTime time_{};
    double timeScale_ = 1;
};

}  // namespace rx::testing
