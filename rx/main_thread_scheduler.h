#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "rx/disposable.h"
#include "rx/observer.h"

namespace rx {

// The times of one frame, as the engine's frame loop measured them.
struct FrameTime {
    double time = 0;               // scaled game seconds since start
    double unscaledTime = 0;       // real seconds since start
    double deltaTime = 0;          // scaled seconds since the previous frame
    double unscaledDeltaTime = 0;  // real seconds since the previous frame
    std::int64_t frameCount = 0;
    double timeScale = 1;
};

// Which time a timer follows: scaled game time (stops while the game is paused through the time
// scale) or real time.
enum class Clock : bool { Scaled, Unscaled };

// Runs every timer, delay, per-frame stream and work handed over from other threads, on the main
// thread, at fixed points of the engine's frame.
//
// Each frame the loop calls BeginFrame, then (after the components' Update) RunUpdate, then
// (after their LateUpdate) RunLateUpdate. RunUpdate runs, in this order:
//   1. timers that are due (scaled ones against Now().time, unscaled ones against
//      Now().unscaledTime), earliest due first, ties in scheduling order;
//   2. work handed over by Post, in posting order;
//   3. EveryUpdate observers, in subscription order;
//   4. frame-counted items (NextFrame, DelayFrame, TimerFrame) whose frame has come, earliest
//      first, ties in scheduling order.
// Anything scheduled while RunUpdate runs (a timer started from a timer callback, work posted
// from a handler) waits for a later RunUpdate even if it is already due, so a frame always
// ends. A periodic timer keeps its phase (next due = previous due + period) and fires once for
// every period that has elapsed, so a long frame delivers all missed ticks in order.
//
// Main thread only, except Post and the wake-up callback.
class MainThreadScheduler {
  public:
    static MainThreadScheduler& Instance();

    MainThreadScheduler(const MainThreadScheduler&) = delete;
    MainThreadScheduler& operator=(const MainThreadScheduler&) = delete;

    // Once per frame, before anything else runs, with this frame's times.
    void BeginFrame(const FrameTime& t) { now_ = t; }
    const FrameTime& Now() const { return now_; }

    void RunUpdate();
    void RunLateUpdate();

    // Thread-safe: runs `work` in the next RunUpdate on the main thread.
    void Post(std::function<void()> work);
    // Called (from the posting thread) whenever Post adds work, so a sleeping loop wakes up.
    void SetWakeup(std::function<void()> wake);

    // True while frame-counted work (NextFrame, DelayFrame, TimerFrame) or posted work is
    // pending. Plain per-frame streams do not count: the loop may skip frames while nothing
    // changes, and a polled value cannot change then.
    bool WantsFrame() const;
    // Real seconds until the earliest pending timer (never negative); scaled timers count
    // through the current time scale. Empty when there is no timer, or when only scaled timers
    // exist and the time scale is 0.
    std::optional<double> SecondsUntilNextDue() const;

    // Drops every timer, stream observer and posted work and returns to time zero. For tests.
    void Reset();

    // Building blocks of the time streams (rx/time_streams.h), which most code should use.
    // Each returns a handle that cancels. A due time measures from Now() of the calling frame.
    Disposable ScheduleTimer(double dueSeconds, Clock clock, std::function<void()> tick);
    // A period of 0 or less fires once per frame.
    Disposable SchedulePeriodic(double dueSeconds, double periodSeconds, Clock clock,
                                std::function<void()> tick);
    // Fires in the RunUpdate of frame Now().frameCount + dueFrames, then every periodFrames
    // frames when periodFrames > 0. Fires at most once per frame.
    Disposable ScheduleFrames(std::int64_t dueFrames, std::int64_t periodFrames,
                              std::function<void()> tick);
    Disposable SubscribeUpdate(ObserverPtr<std::int64_t> observer);
    Disposable SubscribeLateUpdate(ObserverPtr<std::int64_t> observer);

  private:
    struct Impl;

    MainThreadScheduler();
    ~MainThreadScheduler();

    FrameTime now_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rx
