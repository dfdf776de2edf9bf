/*
 * Checks when the engine draws, when it reports that it needs a frame, and how long it may sleep
 * otherwise. A hook on the Render phase counts the frames really drawn, while Step drives the loop
 * with chosen time steps. Scene changes and running tweens ask for a frame at once, whereas a
 * pending timer only limits the wait. The last test uses Run, where the waiting is done by a
 * callback in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "rx/main_thread_scheduler.h"
#include "rx/time_streams.h"
#include "tween/library.h"
#include "tween/tweener.h"

using namespace engine;

namespace {

class FrameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::ResetForTests();
        // The scheduler and the tweens are shared by the whole process, so work left by another
        // test would make NeedsFrame true here. TearDown clears them again.
        rx::MainThreadScheduler::Instance().Reset();
        tween::Reset();
        engine.AddPhaseHook(FramePhase::Render, [this] { ++renders; });
        // Settle: the first frames draw the new scene.
        for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
        renders = 0;
    }
    void TearDown() override {
        tween::Reset();
        rx::MainThreadScheduler::Instance().Reset();
    }
    Engine engine;
    Scene& scene = engine.GetScene();
    int renders = 0;
};

TEST_F(FrameLoopTest, RendersOnlyFramesInWhichSomethingChanged) {
    Node* node = scene.CreateRoot("N");
    engine.Step(1.0 / 60);
    EXPECT_EQ(renders, 1) << "a new node is drawn";
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    EXPECT_EQ(renders, 1) << "nothing changed";
    EXPECT_FALSE(engine.NeedsFrame());

    node->GetRectTransform()->SetAnchoredPosition({5, 0});
    EXPECT_TRUE(engine.NeedsFrame());
    engine.Step(1.0 / 60);
    EXPECT_EQ(renders, 2);
    // Setting what is already there changes nothing: a component may do it every frame.
    RectTransform* rt = node->GetRectTransform();
    rt->SetAnchoredPosition({5, 0});
    rt->SetLocalRotation(rt->LocalRotation());
    rt->SetLocalScale(rt->LocalScale());
    rt->SetSizeDelta(rt->SizeDelta());
    node->SetActive(true);
    EXPECT_FALSE(engine.NeedsFrame());

    node->SetActive(false);
    EXPECT_TRUE(engine.NeedsFrame());
    engine.Step(1.0 / 60);
    EXPECT_EQ(renders, 3);
}

TEST_F(FrameLoopTest, RunningTweensAndDueTimersAskForFrames) {
    float value = 0;
    tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.1f);
    EXPECT_TRUE(engine.NeedsFrame()) << "a running tween";
    // The 0.1 s tween needs about six steps of 1/60 s. The limit of ten keeps a tween that never
    // ends from hanging the test.
    for (int i = 0; i < 10 && engine.NeedsFrame(); ++i) engine.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(engine.NeedsFrame()) << "the tween is over";

    int ticks = 0;
    auto sub = rx::Timer(5.0).Subscribe([&](std::int64_t) { ++ticks; });
    EXPECT_FALSE(engine.NeedsFrame()) << "the timer is not due yet";
    ASSERT_TRUE(engine.SecondsUntilNextWork());
    EXPECT_NEAR(*engine.SecondsUntilNextWork(), 5.0, 0.05);
    // Nineteen steps of 0.25 s make 4.75 s, which leaves 0.25 s of the five.
    for (int i = 0; i < 19; ++i) engine.Step(0.25);
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(*engine.SecondsUntilNextWork(), 0.25, 0.05);
    // Slightly more than the remainder, so rounding cannot leave the timer just short of due.
    engine.Step(0.26);
    EXPECT_EQ(ticks, 1);
    // With the timer spent nothing is scheduled, and the result is empty rather than zero.
    EXPECT_FALSE(engine.SecondsUntilNextWork());
}

// The loop sleeps through the time to a timer and wakes for it: the wall clock moves on while
// no frame runs, so the wait left must shrink too.
TEST_F(FrameLoopTest, RunSleepsUntilTheNextTimerAndThenRunsItsFrame) {
    std::vector<double> waits;
    int ticks = 0;
    auto sub = rx::Timer(0.05).Subscribe([&](std::int64_t) {
        ++ticks;
        engine.Quit();
    });
    engine.Run([&](double seconds) {
        waits.push_back(seconds);
        // Bounds the test if the tick never arrives; the tick count below then fails.
        if (waits.size() > 20) {
            engine.Quit();  // the timer never came
            return;
        }
        ASSERT_GE(seconds, 0) << "a pending timer bounds the wait";
        // Sleeping really lets the wall clock advance, and the cap of 0.2 s keeps a wrong, long
        // wait from stalling the run.
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 0.2)));
    });
    EXPECT_EQ(ticks, 1);
    // A loop that spun instead of sleeping would call back far more often.
    EXPECT_LE(waits.size(), 4u);
    EXPECT_LE(renders, 1) << "waiting for the timer drew nothing";
}

}  // namespace
