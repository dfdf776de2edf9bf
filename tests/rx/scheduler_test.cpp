/*
 * Tests the main-thread scheduler through time streams, with FrameLoop supplying hand-chosen frame
 * times. The scheduler is a single shared instance that FrameLoop resets on construction and
 * destruction, so each test creates its loop before scheduling anything. A step moves the clocks,
 * then runs the update pass and the late pass. Timers are due on a scaled or an unscaled clock,
 * whereas posted work and frame items are tied to passes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "rx/composite_disposable.h"
#include "rx/time_streams.h"
#include "tests/rx/frame_loop.h"

namespace {

using rx::Clock;
using rx::Disposable;
using rx::testing::FrameLoop;
using Log = std::vector<std::string>;

TEST(Scheduler, DueTimersFireInDueOrderThenSchedulingOrder) {
    FrameLoop loop;
    Log log;
    auto at = [&](double due, const char* name) {
        // name is copied because the parameter is gone by the time the timer fires; log outlives
        // the call and is taken by reference.
        rx::Timer(due).Subscribe([&log, name] { log.push_back(name); });
    };
    at(0.3, "c");
    at(0.1, "a1");
    at(0.2, "b");
    at(0.1, "a2");
    // At time scale 1 both clocks read the same, so this timer must sort between 0.1 and 0.2
    // although it belongs to the other clock.
    rx::Timer(0.15, Clock::Unscaled).Subscribe([&] { log.push_back("u"); });
    loop.Step(0.05);
    EXPECT_TRUE(log.empty());
    loop.Step(0.5);
    EXPECT_EQ(log, (Log{"a1", "a2", "u", "b", "c"}));
}

TEST(Scheduler, DisposingCancelsAPendingTimerEvenWithinTheSameFrame) {
    FrameLoop loop;
    Log log;
    Disposable later = rx::Timer(0.2).Subscribe([&] { log.push_back("later"); });
    Disposable cancelled = rx::Timer(0.1).Subscribe([&] { log.push_back("cancelled"); });
    rx::Timer(0.05).Subscribe([&] {
        log.push_back("first");
        // At this point later is already due in the running pass, so the pass must notice the
        // disposal before it reaches that timer.
        later.Dispose();
    });
    cancelled.Dispose();
    loop.Step(1);
    loop.Step(1);
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_FALSE(FrameLoop::Scheduler().SecondsUntilNextDue().has_value());
}

// Waits measure from the frame's time, and a timer started by a timer never fires in the pass
// that started it, so a frame always ends.
TEST(Scheduler, TimerStartedFromATimerWaitsForALaterFrame) {
    FrameLoop loop;
    rx::CompositeDisposable disposer;
    Log log;
    rx::Timer(0.5).Subscribe([&] {
        log.push_back("outer");
        rx::Timer(0.2).Subscribe([&] { log.push_back("inner"); }).AddTo(disposer);
        // A zero delay fires inside Subscribe itself, not through the scheduler, so it shows up in
        // this frame without breaking the rule above.
        rx::Timer(0).Subscribe([&] { log.push_back("zero"); }).AddTo(disposer);
    });
    loop.Step(1.0);  // time 1.0: outer was due at 0.5, inner is due at 1.2
    EXPECT_EQ(log, (Log{"outer", "zero"}));
    loop.Step(0.1);
    EXPECT_EQ(log.size(), 2u);
    loop.Step(0.1);
    EXPECT_EQ(log, (Log{"outer", "zero", "inner"}));
}

TEST(Scheduler, PeriodicTimersKeepTheirPhaseAndCatchUp) {
    FrameLoop loop;
    std::vector<std::int64_t> ticks;
    std::vector<std::int64_t> frames;
    // Due times stay at 1, 2, 3, 4 and do not shift with late frames. The clock passes 1 in frame
    // 2 and 2 in frame 4, and frame 5 jumps from 2.5 to 4.125, so ticks 2 and 3 both fire there.
    rx::Interval(1.0).Subscribe([&](std::int64_t n) {
        ticks.push_back(n);
        frames.push_back(loop.Frame());
    });
    for (double dt : {0.5, 0.625, 0.5, 0.875, 1.625}) loop.Step(dt);  // 0.5 1.125 1.625 2.5 4.125
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{2, 4, 5, 5}));

    ticks.clear();
    // Constructing a second loop resets the shared scheduler, which drops the interval above and
    // starts the clock from zero again.
    FrameLoop restart;
    rx::Timer(0, 0.25).Take(3).Subscribe([&](std::int64_t n) { ticks.push_back(n); });
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{0}));  // at once for a zero due time
    restart.Step(0.3);
    restart.Step(0.3);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_FALSE(FrameLoop::Scheduler().SecondsUntilNextDue().has_value());
}

TEST(Scheduler, ScaledTimersFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
    FrameLoop loop;
    loop.SetTimeScale(0.5);
    Log log;
    rx::Timer(1.0).Subscribe([&] { log.push_back("scaled"); });
    rx::Timer(1.0, Clock::Unscaled).Subscribe([&] { log.push_back("unscaled"); });
    loop.Step(1.0);
    EXPECT_EQ(log, (Log{"unscaled"}));
    EXPECT_EQ(FrameLoop::Scheduler().SecondsUntilNextDue(), 1.0);  // 0.5 scaled at half speed

    loop.SetTimeScale(0);
    loop.Step(5.0);
    EXPECT_EQ(log.size(), 1u);
    // At scale 0 the scaled clock stands still, so no amount of real time would bring the timer
    // due, and there is no answer to give.
    EXPECT_FALSE(FrameLoop::Scheduler().SecondsUntilNextDue().has_value());

    loop.SetTimeScale(1);
    // The scaled clock was left at 0.5, so another 0.5 at full speed reaches the due time of 1.0.
    loop.Step(0.5);
    EXPECT_EQ(log, (Log{"unscaled", "scaled"}));
}

TEST(Scheduler, SecondsUntilNextDueTakesTheEarliestOfBothClocks) {
    FrameLoop loop;
    loop.SetTimeScale(2);
    loop.Step(1);  // time 2, unscaled 1
    auto& s = FrameLoop::Scheduler();
    EXPECT_FALSE(s.SecondsUntilNextDue().has_value());
    Disposable scaled = rx::Timer(3.0).Subscribe([] {});
    // The timer is due at 2 + 3 = 5 on the scaled clock, and at double speed the 3 that remain
    // take 1.5 real seconds.
    EXPECT_EQ(s.SecondsUntilNextDue(), 1.5);
    Disposable unscaled = rx::Timer(1.0, Clock::Unscaled).Subscribe([] {});
    EXPECT_EQ(s.SecondsUntilNextDue(), 1.0);
    loop.Step(1.25);  // the unscaled one fired; the scaled one is due in (5 - 4.5) / 2
    EXPECT_EQ(s.SecondsUntilNextDue(), 0.25);
    scaled.Dispose();
    EXPECT_FALSE(s.SecondsUntilNextDue().has_value());
}

TEST(Scheduler, UpdateRunsTimersThenPostedWorkThenStreamsThenFrameItems) {
    FrameLoop loop;
    rx::CompositeDisposable disposer;
    Log log;
    // The subscriptions are deliberately made in another order than the expected log, so the
    // result can only come from the phases of the pass.
    rx::NextFrame().Subscribe([&] { log.push_back("frame item"); }).AddTo(disposer);
    rx::EveryUpdate().Subscribe([&] { log.push_back("update"); }).AddTo(disposer);
    rx::EveryLateUpdate().Subscribe([&] { log.push_back("late"); }).AddTo(disposer);
    FrameLoop::Scheduler().Post([&] { log.push_back("posted"); });
    rx::Timer(0.01).Subscribe([&] { log.push_back("timer"); }).AddTo(disposer);
    loop.Step(0.1);
    EXPECT_EQ(log, (Log{"timer", "posted", "update", "frame item", "late"}));
}

TEST(Scheduler, PostFromAnotherThreadWakesTheLoopAndRunsOnTheMainThread) {
    FrameLoop loop;
    auto& s = FrameLoop::Scheduler();
    // Atomic because the wakeup may be called on the thread that posts.
    std::atomic<int> wakes = 0;
    s.SetWakeup([&] { ++wakes; });
    std::thread::id ranOn;
    std::thread worker([&] { s.Post([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_TRUE(s.WantsFrame());
    loop.Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(s.WantsFrame());

    // Work posted by posted work waits for the next pass.
    int runs = 0;
    s.Post([&] {
        ++runs;
        s.Post([&] { ++runs; });
    });
    loop.Step();
    EXPECT_EQ(runs, 1);
    loop.Step();
    EXPECT_EQ(runs, 2);
}

TEST(Scheduler, WantsFrameOnlyForFrameCountedWork) {
    FrameLoop loop;
    auto& s = FrameLoop::Scheduler();
    rx::CompositeDisposable disposer;
    // These three can wait for a frame that comes for another reason, so they do not ask for one.
    // Work counted in frames, such as NextFrame and TimerFrame below, does, because its count only
    // advances when frames run.
    rx::EveryUpdate().Subscribe([] {}).AddTo(disposer);
    rx::EveryValueChanged([] { return 1; }).Subscribe([] {}).AddTo(disposer);
    rx::Timer(5).Subscribe([] {}).AddTo(disposer);
    EXPECT_FALSE(s.WantsFrame());

    rx::NextFrame().Subscribe([] {});
    EXPECT_TRUE(s.WantsFrame());
    loop.Step();
    EXPECT_FALSE(s.WantsFrame());

    Disposable periodic = rx::TimerFrame(1, 1).Subscribe([] {});
    loop.Steps(3);
    EXPECT_TRUE(s.WantsFrame());
    // A periodic frame timer keeps asking for frames until it is disposed.
    periodic.Dispose();
    EXPECT_FALSE(s.WantsFrame());
}

TEST(Scheduler, ThrowingHandlerReachesTheLoopAndTheRestRunsNextPass) {
    FrameLoop loop;
    auto& s = FrameLoop::Scheduler();
    Log log;
    rx::Timer(0.1).Subscribe([&] { throw std::runtime_error("timer"); });
    rx::Timer(0.2).Subscribe([&] { log.push_back("timer"); });
    s.Post([&] { log.push_back("posted 1"); });
    // Begin is used without Step so that the exception can be caught around RunUpdate alone.
    loop.Begin(1);
    EXPECT_THROW(s.RunUpdate(), std::runtime_error);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(s.WantsFrame());
    // The timer that threw is used up and does not throw again; the one due at 0.2 and the posted
    // work were left over and run now.
    loop.Step(0.1);
    EXPECT_EQ(log, (Log{"timer", "posted 1"}));

    log.clear();
    s.Post([&] { throw std::runtime_error("posted"); });
    s.Post([&] { log.push_back("posted 2"); });
    loop.Begin(1);
    EXPECT_THROW(s.RunUpdate(), std::runtime_error);
    // Only the posted item that threw is lost; the one queued behind it runs in this pass.
    loop.Step();
    EXPECT_EQ(log, (Log{"posted 2"}));
}

TEST(Scheduler, ResetDropsEverything) {
    FrameLoop loop;
    auto& s = FrameLoop::Scheduler();
    int calls = 0;
    Disposable timer = rx::Timer(1).Subscribe([&] { ++calls; });
    rx::NextFrame().Subscribe([&] { ++calls; });
    rx::EveryUpdate().Subscribe([&] { ++calls; });
    s.Post([&] { ++calls; });
    s.Reset();
    EXPECT_FALSE(s.WantsFrame());
    loop.Steps(3, 1.0);
    // Disposing a handle whose timer the reset has already dropped must do no harm.
    timer.Dispose();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.WantsFrame());
}

}  // namespace

// A stall of 600 seconds at a period of 0.02 would owe about 30000 ticks. Only a handful may be
// delivered, and the timer must then go on at one tick per period instead of working off the rest
// over later frames.
TEST(Scheduler, PeriodicTimersSkipTheBacklogOfALongStall) {
    FrameLoop loop;
    int ticks = 0;
    rx::Interval(0.02, Clock::Unscaled).Subscribe([&](std::int64_t) { ++ticks; });
    loop.Step(0.01);
    loop.Step(600.0);  // ten minutes suspended
    EXPECT_LE(ticks, 10);
    EXPECT_GE(ticks, 1);
    int before = ticks;
    loop.Step(0.02);  // back to one tick per period
    EXPECT_EQ(ticks, before + 1);
}
