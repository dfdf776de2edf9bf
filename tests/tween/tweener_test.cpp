/*
 * Tests single tweens: how they start, advance, loop, complete and are killed, one by one, by
 * target or all together. Time moves only through tween::Update, which takes the scaled and the
 * unscaled step, so expected values can be worked out by hand. The handles only refer to tweens
 * held by the library, so a discarded handle leaves its tween running, and a handle may outlive
 * its tween. Since the library's state is shared by the whole process, the fixture resets it
 * around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/tween/test_util.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween_test::Float;
using tween_test::Log;
using tween_test::TweenTest;

// Has the operators for adding, subtracting and scaling, so it can be tweened without a
// ValueTraits specialisation, unlike Level.
struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float k) const { return {x * k, y * k}; }
};

// Has no operators and is never tweened as a whole; the test animates `a` through a float tween.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// A type without arithmetic operators, tweened through its own traits.
struct Level {
    int steps = 0;
};

}  // namespace

// A specialisation cannot be declared inside the unnamed namespace, which is therefore closed here
// and opened again below. It must also come before the first tween of a Level.
template <>
struct tween::ValueTraits<Level> {
    // Rounds to the nearest step, halves away from zero: from 0 to 10 at t = 0.25 gives 2.5 and so
    // 3. Truncating would give 2.
    static Level Lerp(const Level& a, const Level& b, float t) {
        return {static_cast<int>(std::lround(a.steps + (b.steps - a.steps) * t))};
    }
    static Level Add(const Level& a, const Level& b) { return {a.steps + b.steps}; }
    static Level Sub(const Level& a, const Level& b) { return {a.steps - b.steps}; }
    // Truncates toward zero instead of rounding as Lerp does: 3 steps scaled by 0.5 give 1.
    static Level Scale(const Level& a, float k) { return {static_cast<int>(a.steps * k)}; }
};

namespace {

TEST_F(TweenTest, FloatTweenRunsToItsEndAndIsAutoKilled) {
    float v = 0;
    auto t = Float(v, 10, 1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(tween::ActiveCount(), 1);
    tween::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(v, 2.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    tween::Update(1.0f, 1.0f);  // overshooting the end lands exactly on it
    // Compared exactly: the last write must be the end value itself, not a sum that comes close to
    // it.
    EXPECT_EQ(v, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0);
    EXPECT_FALSE(tween::IsAnyPlaying());
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndFollowsInit) {
    float a = 0, b = 0;
    tween::To<float>([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f);
    // The default ease is taken when a tween is created. `a` was made before this and keeps
    // OutQuad, 0.75 at half time; `b` gets InQuad, 0.25. The call leaves `a` running.
    tween::Init(tween::Settings{.defaultEase = Ease::InQuad});
    tween::To<float>([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f);
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(TweenTest, VectorColourAlphaAndCustomTraits) {
    Vec2 pos{1, 2};
    tween::To<Vec2>([&] { return pos; }, [&](const Vec2& p) { pos = p; }, Vec2{5, 10}, 1.0f)
        .SetEase(Ease::Linear);
    // Alpha only: a float tween whose setter writes just the alpha channel.
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
    tween::To<float>([&] { return color.a; }, [&](float a) { color.a = a; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    Level level{0};
    tween::To<Level>([&] { return level; }, [&](const Level& l) { level = l; }, Level{10}, 1.0f)
        .SetEase(Ease::Linear);
    tween::Update(0.25f, 0.25f);
    // A quarter of the way from 1 to 5 is 2, and from 2 to 10 is 4.
    EXPECT_FLOAT_EQ(pos.x, 2.0f);
    EXPECT_FLOAT_EQ(pos.y, 4.0f);
    EXPECT_FLOAT_EQ(color.a, 0.75f);
    // The setter writes only `a`, so the other channels keep their values.
    EXPECT_FLOAT_EQ(color.r, 0.2f);
    EXPECT_FLOAT_EQ(color.b, 0.6f);
    EXPECT_EQ(level.steps, 3);  // 2.5 rounded
}

TEST_F(TweenTest, DelayThenStartCapturedFromTheCurrentValue) {
    float v = 0;
    int starts = 0;
    int writes = 0;
    tween::To<float>([&] { return v; },
                     [&](float x) {
                         v = x;
                         ++writes;
                     },
                     10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { ++starts; });
    EXPECT_TRUE(tween::IsAnyPlaying());  // waiting in its delay keeps frames coming
    tween::Update(0.25f, 0.25f);
    // During the delay the setter must not be called at all. Comparing v alone could not tell a
    // repeated write of 0 from no write.
    EXPECT_EQ(writes, 0);
    v = 4;                      // changed during the delay: the tween must start from here
    tween::Update(0.5f, 0.5f);  // 0.25 of delay left, 0.25 into the tween
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(v, 4 + 6 * 0.25f);
    // Half way from the captured 4 to 10. The start was read once and not again on this update, or
    // the result would differ.
    tween::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(v, 7.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, FromIsAppliedAtOnceAndHeldDuringTheDelay) {
    float v = 0;
    // From writes the start value immediately, even though the delay has not begun to run.
    auto t = Float(v, 10, 1).SetDelay(1).From(5);
    EXPECT_FLOAT_EQ(v, 5.0f);
    v = 8;  // a start value given explicitly is not re-read when the tween starts
    // Ends the delay exactly, so the tween starts at position 0 and writes its start of 5 over the
    // 8.
    tween::Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(v, 5.0f);
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 7.5f);
    EXPECT_FLOAT_EQ(t.StartValue(), 5.0f);
    EXPECT_FLOAT_EQ(t.EndValue(), 10.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    float v = 2;
    // The 3 is added to the value found at the start, giving 2 + 3 = 5.
    auto t = Float(v, 3, 1).SetRelative();
    tween::Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        // Both middle samples lie 0.25 into a loop, so they show only how the loop types differ.
        float at[4];  // after 0.25, 1.25, 2.25 and 3 seconds
    };
    // At 1.25 s Restart repeats 2.5, Yoyo runs back from 10 to 7.5, and Incremental adds the 10 of
    // the finished loop to reach 12.5. Three loops are an odd number, so Yoyo ends at the end
    // value.
    const Case cases[] = {
        {LoopType::Restart, {2.5f, 2.5f, 2.5f, 10.0f}},
        {LoopType::Yoyo, {2.5f, 7.5f, 2.5f, 10.0f}},
        {LoopType::Incremental, {2.5f, 12.5f, 22.5f, 30.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        tween::Reset();
        float v = 0;
        Log log;
        auto t = Float(v, 10, 1).SetLoops(3, c.type);
        log.Attach(t);
        const float steps[] = {0.25f, 1.0f, 1.0f, 0.75f};
        for (int i = 0; i < 4; ++i) {
            tween::Update(steps[i], steps[i]);
            EXPECT_FLOAT_EQ(v, c.at[i]) << "step " << i;
        }
        EXPECT_EQ(log.Count("step"), 3);
        EXPECT_EQ(log.Count("complete"), 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, YoyoWithEvenLoopsEndsAtTheStartAndBigStepsCountEveryLoop) {
    float v = 0;
    Log log;
    auto t = Float(v, 10, 1).SetLoops(4, LoopType::Yoyo);
    log.Attach(t);
    // Two loops take 2 s, and the third runs forward again for 0.5 s, which gives 5.
    tween::Update(2.5f, 2.5f);  // crosses two loop ends in one update
    EXPECT_EQ(log.Count("step"), 2);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_EQ(t.CompletedLoops(), 2);
    // Goes far past the end at 4 s. Only the two loops still left are counted, and the even total
    // leaves v at the start.
    tween::Update(5.0f, 5.0f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(log.Count("step"), 4);
    EXPECT_EQ(log.Count("complete"), 1);
}

TEST_F(TweenTest, CallbackOrder) {
    float v = 0;
    Log log;
    // The callbacks belong to the tween and not to the handle, so attaching them through a
    // temporary works.
    log.Attach(Float(v, 1, 1));
    tween::Update(0.5f, 0.5f);
    tween::Update(0.5f, 0.5f);
    // The last update still reports "update" before the loop's step, the completion and finally
    // the kill.
    const std::vector<std::string> expected = {"start", "update",   "update",
                                               "step",  "complete", "kill"};
    EXPECT_EQ(log.events, expected);
}

TEST_F(TweenTest, CompletingAForeverLoopEndsItsCurrentLoop) {
    struct Case {
        float played;
        float expected;
    };
    // Yoyo: even loops end at the end value, odd ones at the start value.
    const Case cases[] = {{10.25f, 10.0f}, {1.25f, 0.0f}};
    for (const Case& c : cases) {
        tween::Reset();
        float v = 0;
        Log log;
        auto t = Float(v, 10, 1).SetLoops(-1, LoopType::Yoyo);
        log.Attach(t);
        // An endless tween has no total length, so code that computes with Duration() must expect
        // infinity.
        EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
        tween::Update(c.played, c.played);
        EXPECT_TRUE(t.IsPlaying());
        t.Complete();
        EXPECT_EQ(v, c.expected) << c.played;
        EXPECT_EQ(log.Count("complete"), 1);
        EXPECT_EQ(log.Count("kill"), 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    float a = 0, b = 0;
    Log la, lb;
    auto ta = Float(a, 10, 1);
    auto tb = Float(b, 10, 1);
    la.Attach(ta);
    lb.Attach(tb);
    tween::Update(0.5f, 0.5f);
    ta.Kill();
    // The argument completes the tween before killing it: the end value is written and both
    // callbacks run. Without it the value stays where it was.
    tb.Kill(true);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(la.Count("complete"), 0);
    EXPECT_EQ(la.Count("kill"), 1);
    EXPECT_EQ(lb.Count("complete"), 1);
    EXPECT_EQ(lb.Count("kill"), 1);
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a, 5.0f);
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysAndCanRestart) {
    float v = 0;
    int completes = 0;
    auto t = Float(v, 10, 1).SetAutoKill(false).SetDelay(0.5f).OnComplete([&] { ++completes; });
    // The delay and the duration add up to 1.5 s, so this goes past the end.
    tween::Update(2.0f, 2.0f);
    // Active means that the tween still exists. A kept, completed tween is active but not playing,
    // and does not count for IsAnyPlaying.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(tween::IsAnyPlaying());
    EXPECT_EQ(tween::ActiveCount(), 1);
    t.Complete();  // already complete: nothing happens again
    EXPECT_EQ(completes, 1);

    t.Restart();
    EXPECT_EQ(v, 0.0f);  // back to the start at once
    EXPECT_FALSE(t.IsComplete());
    tween::Update(0.5f, 0.5f);  // the delay runs again
    EXPECT_EQ(v, 0.0f);
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 5.0f);
    tween::Update(0.5f, 0.5f);
    // Completing again after a restart runs the callback again.
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, PauseAndPlay) {
    float v = 0;
    auto t = Float(v, 10, 1);
    tween::Update(0.25f, 0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(tween::IsAnyPlaying());
    // Time that passes during a pause is lost, not caught up: after Play the tween goes on from
    // 2.5.
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 2.5f);
    t.Play();
    tween::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(v, 5.0f);
}

TEST_F(TweenTest, ScaledAndUnscaledTime) {
    float scaled = 0, unscaled = 0;
    Float(scaled, 10, 1);
    // SetUpdate(true) makes the tween follow the second argument of Update instead of the first.
    Float(unscaled, 10, 1).SetUpdate(true);
    tween::Update(0.0f, 0.5f);  // game time paused
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 5.0f);
    tween::Update(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(scaled, 2.5f);
    EXPECT_FLOAT_EQ(unscaled, 5.0f);
}

TEST_F(TweenTest, ElapsedAndDuration) {
    float v = 0;
    auto t = Float(v, 1, 2).SetLoops(3).SetDelay(1);
    // The total covers the three loops of 2 s but not the delay; with false it is the length of
    // one loop.
    EXPECT_FLOAT_EQ(t.Duration(), 6.0f);
    EXPECT_FLOAT_EQ(t.Duration(false), 2.0f);
    EXPECT_FLOAT_EQ(t.Delay(), 1.0f);
    tween::Update(4.0f, 4.0f);
    // The delay is left out here too: 4 - 1 = 3 s, which is one whole loop of 2 s and 1 s of the
    // next.
    EXPECT_FLOAT_EQ(t.Elapsed(), 3.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(false), 1.0f);
    EXPECT_EQ(t.CompletedLoops(), 1);
}

TEST_F(TweenTest, ZeroDurationEndsOnTheFirstUpdate) {
    float v = 0;
    int completes = 0;
    Float(v, 3, 0).OnComplete([&] { ++completes; });
    // Creating the tween writes nothing, even with no duration; that waits for an update, for
    // which a step of 0 is enough.
    EXPECT_EQ(v, 0.0f);
    tween::Update(0.0f, 0.0f);
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, HandlesOfEndedTweensDoNothing) {
    float a = 0, b = 0;
    auto old = Float(a, 10, 1);
    old.Kill();
    tween::Update(0.0f, 0.0f);  // frees the slot, which the next tween reuses
    auto fresh = Float(b, 10, 1);
    old.Kill();
    old.Complete();
    old.Pause();
    // Setters on an ended tween can still be chained. From would normally write at once, but `a`
    // must stay 0, as checked below.
    old.SetDelay(5).SetEase(Ease::InQuad).From(3);
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_EQ(old.Elapsed(), 0.0f);
    EXPECT_TRUE(fresh.IsActive());
    // Both handles refer to the same slot in turn, so comparing the slot alone would wrongly call
    // them equal.
    EXPECT_FALSE(old == tween::Tween(fresh));
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(b, 5.0f);
    EXPECT_EQ(a, 0.0f);

    // A handle that never referred to a tween behaves like one whose tween has ended.
    tween::Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Complete();
}

TEST_F(TweenTest, CompleteAndKillByTarget) {
    constexpr tween::TargetId kA = 1, kB = 2;
    float a1 = 0, a2 = 0, b = 0, free = 0;
    Log log;
    log.Attach(Float(a1, 10, 1).SetTarget(kA), "a1.");
    // Still in its delay: completing starts it (capturing its start) and ends it.
    log.Attach(Float(a2, 10, 1).SetTarget(kA).SetDelay(5), "a2.");
    log.Attach(Float(b, 10, 1).SetTarget(kB), "b.");
    Float(free, 10, 1);
    tween::Update(0.5f, 0.5f);
    EXPECT_TRUE(tween::IsTweening(kA));
    EXPECT_FALSE(tween::IsTweening(3));

    // Counts the tweens it ended: a1 while running and a2 with 4.5 s of its delay left.
    EXPECT_EQ(tween::Complete(kA), 2);
    EXPECT_EQ(a1, 10.0f);
    EXPECT_EQ(a2, 10.0f);
    EXPECT_EQ(log.Count("a1.complete"), 1);
    EXPECT_EQ(log.Count("a2.start"), 1);
    EXPECT_EQ(log.Count("a2.complete"), 1);
    EXPECT_FALSE(tween::IsTweening(kA));
    // Completed tweens were killed automatically, so a second call finds none.
    EXPECT_EQ(tween::Complete(kA), 0);

    EXPECT_EQ(tween::Kill(kB), 1);
    EXPECT_FLOAT_EQ(b, 5.0f);
    EXPECT_EQ(log.Count("b.kill"), 1);
    EXPECT_EQ(log.Count("b.complete"), 0);
    EXPECT_EQ(tween::ActiveCount(), 1);  // the untargeted one
    EXPECT_EQ(tween::Kill(0), 0);        // target 0 means none, not "all untargeted"
}

TEST_F(TweenTest, PausedTweensCountForTheirTarget) {
    constexpr tween::TargetId kA = 9;
    float v = 0;
    Float(v, 10, 1).SetTarget(kA).Pause();
    EXPECT_TRUE(tween::IsTweening(kA));
    // The second argument restricts the question to tweens that are playing, which leaves out
    // paused ones.
    EXPECT_FALSE(tween::IsTweening(kA, true));
    // A pause does not protect the tween from being ended by target; true completes it first, so
    // the end value is written.
    EXPECT_EQ(tween::Kill(kA, true), 1);
    EXPECT_EQ(v, 10.0f);
}

TEST_F(TweenTest, CompleteAllAndKillAll) {
    float a = 0, b = 0;
    Float(a, 10, 1);
    Float(b, 10, 1).SetLoops(-1);
    // The endless tween is included: it finishes its current loop and ends at 10.
    EXPECT_EQ(tween::CompleteAll(), 2);
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(b, 10.0f);
    Float(a, 0, 1);
    Float(b, 0, 1);
    // Counts only the two new tweens, since the completed pair is already gone.
    EXPECT_EQ(tween::KillAll(), 2);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DeadTargetEndsTheTweenWithoutTouchingIt) {
    std::set<tween::TargetId> alive = {1, 2};
    int checks = 0;
    // Counts its calls as well, to show how often an update asks about a target.
    tween::SetTargetAliveCheck([&](tween::TargetId id) {
        ++checks;
        return alive.count(id) > 0;
    });
    float a = 0, b = 0, untargeted = 0;
    int aWrites = 0;
    Log log;
    auto ta = tween::To<float>([&] { return a; },
                               [&](float x) {
                                   a = x;
                                   ++aWrites;
                               },
                               10.0f, 1.0f)
                  .SetTarget(1);
    log.Attach(ta);
    Float(b, 10, 1).SetTarget(2);
    Float(untargeted, 10, 1);
    tween::Update(0.25f, 0.25f);
    EXPECT_EQ(aWrites, 1);
    const int checksPerUpdate = checks;
    EXPECT_EQ(checksPerUpdate, 4);  // start and write of each targeted tween, never for 0

    alive.erase(1);
    // Removes the start and update events of the first step, so that whatever is left comes from
    // the dead target.
    log.events.clear();
    tween::Update(0.25f, 0.25f);
    EXPECT_EQ(aWrites, 1);
    // A dead target's tween ends silently: not even the kill callback runs, since it might use the
    // object that is gone.
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FLOAT_EQ(b, 5.0f);
    EXPECT_EQ(tween::ActiveCount(), 2);

    // A start value for a dead target is not written either.
    float c = 0;
    // SetTarget has to come before From. From writes immediately, and only a target already set
    // can stop that write.
    auto tc = Float(c, 10, 1).SetTarget(1).From(7);
    EXPECT_EQ(c, 0.0f);
    EXPECT_FALSE(tc.IsActive());
    EXPECT_EQ(tween::Complete(1), 0);
}

TEST_F(TweenTest, AutoPlayModes) {
    using tween::AutoPlay;
    struct Case {
        // The two flags tell whether a new tween or a new sequence runs without a call to Play.
        AutoPlay mode;
        bool tweenerPlays;
        bool sequencePlays;
    };
    const Case cases[] = {
        {AutoPlay::None, false, false},
        {AutoPlay::AutoPlaySequences, false, true},
        {AutoPlay::AutoPlayTweeners, true, false},
        {AutoPlay::All, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Drops the tweens of the previous case, which would otherwise keep running and count for
        // IsAnyPlaying.
        tween::Reset();
        tween::SetDefaultAutoPlay(c.mode);
        float single = 0, nested = 0;
        auto t = Float(single, 10, 1);
        auto s = tween::CreateSequence().Append(Float(nested, 10, 1));
        tween::Update(0.5f, 0.5f);
        EXPECT_EQ(single, c.tweenerPlays ? 5.0f : 0.0f);
        // A nested tween plays with its sequence, never on its own.
        EXPECT_EQ(nested, c.sequencePlays ? 5.0f : 0.0f);
        EXPECT_EQ(tween::IsAnyPlaying(), c.tweenerPlays || c.sequencePlays);
        // Does nothing to one that already plays, which goes on from 5 to 7.5. One that was
        // waiting starts only now and reaches 2.5.
        t.Play();
        s.Play();
        tween::Update(0.25f, 0.25f);
        EXPECT_FLOAT_EQ(single, c.tweenerPlays ? 7.5f : 2.5f);
        EXPECT_FLOAT_EQ(nested, c.sequencePlays ? 7.5f : 2.5f);
    }
    tween::Init();
    EXPECT_EQ(tween::DefaultAutoPlay(), AutoPlay::All);
}

TEST_F(TweenTest, InitSetsAutoKillAndLoopTypeDefaults) {
    tween::Init(tween::Settings{.defaultAutoKill = false, .defaultLoopType = LoopType::Yoyo});
    float v = 0;
    // No loop type is passed, so the Yoyo default applies: 5 on the way back at 1.5 s, and 0 at
    // the end.
    auto t = Float(v, 10, 1).SetLoops(2);
    tween::Update(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(v, 5.0f);
    tween::Update(0.5f, 0.5f);
    EXPECT_EQ(v, 0.0f);
    // Completed but still there, because automatic killing is off by default here.
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, TweensCreatedDuringAnUpdateStartOnTheNext) {
    float a = 0, b = 0;
    bool made = false;
    Float(a, 10, 1).OnUpdate([&] {
        // `a` reports an update on both steps; the flag keeps it from creating a second tween on
        // the next one.
        if (!made) Float(b, 10, 1);
        made = true;
    });
    tween::Update(0.5f, 0.5f);
    // The new tween was not advanced by the update that created it. Otherwise it would already be
    // at 5.
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(tween::ActiveCount(), 2);
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(b, 5.0f);
}

TEST_F(TweenTest, KillingFromCallbacksAndSettersIsSafe) {
    float a = 0, b = 0, c = 0, d = 0;
    int bWrites = 0;
    // Declared before the tweens because the lambdas refer to these handles. They are filled in
    // before the first update, when the lambdas first run.
    tween::Tweener<float> tb, tc;
    // a (earlier) kills b before b's turn in the same update.
    Float(a, 10, 1).OnUpdate([&] { tb.Kill(); });
    tb = tween::To<float>([&] { return b; },
                          [&](float x) {
                              b = x;
                              ++bWrites;
                          },
                          10.0f, 1.0f);
    // c kills itself from inside its own setter; d restarts itself when complete.
    tc = tween::To<float>([&] { return c; },
                          [&](float x) {
                              c = x;
                              tc.Kill();
                          },
                          10.0f, 1.0f);
    int dCompletes = 0;
    tween::Tweener<float> td = Float(d, 10, 0.5f);
    td.OnComplete([&] {
        // Restarts only the first time; an unconditional restart would keep the tween alive for
        // ever.
        if (++dCompletes == 1) td.Restart();
    });
    tween::Update(0.5f, 0.5f);
    // Tweens run in the order they were made, so `a` kills `b` before its first write.
    EXPECT_EQ(bWrites, 0);
    EXPECT_FALSE(tc.IsActive());
    EXPECT_TRUE(td.IsActive());  // the restart beat the auto-kill
    // The restart put the start value back at once, over the 10 just written. The next update
    // plays the full 0.5 s again.
    EXPECT_EQ(d, 0.0f);
    tween::Update(0.5f, 0.5f);
    EXPECT_EQ(dCompletes, 2);
    EXPECT_FALSE(td.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ResetDropsEverythingSilently) {
    float v = 0;
    Log log;
    auto t = Float(v, 10, 1);
    log.Attach(t);
    tween::SetDefaultEase(Ease::InQuad);
    tween::Reset();
    EXPECT_FALSE(t.IsActive());
    // Unlike Kill, Reset runs no kill callback.
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(tween::DefaultEase(), Ease::OutQuad);
    // A whole second passes without a write, so the tween is really gone and not merely detached
    // from its handle.
    tween::Update(1, 1);
    EXPECT_EQ(v, 0.0f);
}

}  // namespace
