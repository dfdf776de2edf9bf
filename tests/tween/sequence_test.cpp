/*
 * Builds sequences of tweens and callbacks, moves time forward by hand with tween::Update and
 * checks the values written to local variables. Nothing runs between updates, so each expected
 * value follows from the sum of the steps so far. The steps are multiples of a quarter second,
 * which floats hold exactly. The tweens and callbacks keep references to the locals of a test, and
 * the fixture's Reset drops what is left before the next one starts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/tween/test_util.h"
#include "tween/library.h"
#include "tween/sequence.h"
#include "tween/tweener.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween_test::Float;
using tween_test::Log;
using tween_test::TweenTest;

TEST_F(TweenTest, SequenceTimeline) {
    float x = 0, y = 0, z = 0;
    int early = 0, late = 0;
    // x: 0->10 over [0, 1], then (from its current value) ->20 over [1.5, 2.5];
    // y joins the first x over [0, 0.5]; z is inserted over [0.25, 0.75];
    // callbacks at 0.75 (inserted) and 1.5 (appended after an interval).
    auto seq = tween::CreateSequence()
                   .Append(Float(x, 10, 1))
                   .Join(Float(y, 1, 0.5f))
                   .AppendInterval(0.5f)
                   .AppendCallback([&] { ++late; })
                   .Append(Float(x, 20, 1))
                   .Insert(0.25f, Float(z, 1, 0.5f))
                   .InsertCallback(0.75f, [&] { ++early; });
    // Only appended parts push the end here: 1 for the first x, 0.5 for the interval and 1 for the
    // second x. The joined y, the inserted z and its callback all lie within that span.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(tween::ActiveCount(), 1);  // the nested tweens are the sequence's

    struct Row {
        float x, y, z;
        int early, late;
    };
    // One row per step of 0.25 s. A nested tween reads its start when the timeline reaches it: at
    // 1.75 the second x gives 10 + (20 - 10) * 0.25 = 12.5. Had it kept the 0 from the time it was
    // built, it would give 5.
    const Row rows[] = {
        {2.5f, 0.5f, 0.0f, 0, 0},   // 0.25: z just starts
        {5.0f, 1.0f, 0.5f, 0, 0},   // 0.5
        {7.5f, 1.0f, 1.0f, 1, 0},   // 0.75
        {10.0f, 1.0f, 1.0f, 1, 0},  // 1.0
        {10.0f, 1.0f, 1.0f, 1, 0},  // 1.25: in the interval
        {10.0f, 1.0f, 1.0f, 1, 1},  // 1.5: second x starts from 10
        {12.5f, 1.0f, 1.0f, 1, 1},  // 1.75
        {15.0f, 1.0f, 1.0f, 1, 1},  // 2.0
        {17.5f, 1.0f, 1.0f, 1, 1},  // 2.25
        {20.0f, 1.0f, 1.0f, 1, 1},  // 2.5
    };
    for (int i = 0; i < 10; ++i) {
        tween::Update(0.25f, 0.25f);
        SCOPED_TRACE(0.25f * (i + 1));
        EXPECT_FLOAT_EQ(x, rows[i].x);
        EXPECT_FLOAT_EQ(y, rows[i].y);
        EXPECT_FLOAT_EQ(z, rows[i].z);
        EXPECT_EQ(early, rows[i].early);
        EXPECT_EQ(late, rows[i].late);
    }
    // The sequence ended on the last step and was killed automatically, together with its nested
    // tweens.
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceCallbacksAtTheEndsFireOnceAndNestedCallbacksRun) {
    float x = 0;
    Log log;
    auto child = Float(x, 1, 1);
    // The child gets its callbacks before it is appended, and keeps them inside the sequence.
    log.Attach(child, "child.");
    auto seq = tween::CreateSequence()
                   .AppendCallback([&] { log.events.push_back("at0"); })
                   .Append(child)
                   .AppendCallback([&] { log.events.push_back("at1"); });
    log.Attach(seq, "seq.");
    tween::Update(0.5f, 0.5f);
    tween::Update(0.0f, 0.0f);  // a still frame must not fire the callback at 0 again
    tween::Update(0.5f, 0.5f);
    // Within one update the child's events come before the sequence's own update, and the callback
    // at the end runs before the sequence reports its step. No "child.kill" appears: the nested
    // tween ends with its sequence without that callback.
    const std::vector<std::string> expected = {
        "seq.start",    "at0",        "child.start",  "child.update", "seq.update",
        "child.update", "seq.update", "child.update", "child.step",   "child.complete",
        "at1",          "seq.update", "seq.step",     "seq.complete", "seq.kill",
    };
    EXPECT_EQ(log.events, expected);
}

TEST_F(TweenTest, PrependIntervalShiftsEverything) {
    float x = 0;
    int calls = 0;
    auto seq = tween::CreateSequence()
                   .InsertCallback(0, [&] { ++calls; })
                   .Append(Float(x, 10, 1))
                   .PrependInterval(0.5f);
    // The interval moves what was already there by 0.5, the callback at 0 included, so both it and
    // the tween now start at 0.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    tween::Update(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(x, 0.0f);
    // Reaches 0.75, which is 0.25 into the shifted tween.
    tween::Update(0.5f, 0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, SequenceLoops) {
    struct Case {
        LoopType type;
        float at1_25;  // x after 1.25 s
        float atEnd;
        int callbacks;  // the callback at 0.5 fires once per loop
    };
    // At 1.25 s the second loop is 0.25 old. Restart gives 10 * 0.25 = 2.5, while Yoyo runs
    // backwards from 10 and gives 7.5. Yoyo passes the callback at 0.5 on its way back too, hence
    // two calls for both types.
    const Case cases[] = {
        {LoopType::Restart, 2.5f, 10.0f, 2},
        {LoopType::Yoyo, 7.5f, 0.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The fixture resets once per test, not once per case.
        tween::Reset();
        float x = 0;
        int calls = 0, steps = 0;
        auto seq = tween::CreateSequence()
                       .Append(Float(x, 10, 1))
                       .InsertCallback(0.5f, [&] { ++calls; })
                       .SetLoops(2, c.type)
                       .OnStepComplete([&] { ++steps; });
        for (int i = 0; i < 5; ++i) tween::Update(0.25f, 0.25f);
        EXPECT_FLOAT_EQ(x, c.at1_25);
        // Reaches 2.0, crossing the second callback and the end of the last loop in one update.
        tween::Update(0.75f, 0.75f);
        EXPECT_EQ(x, c.atEnd);
        EXPECT_EQ(calls, c.callbacks);
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenTest, RestartLoopRewindsSharedPropertyToTheFirstStart) {
    // Two steps on one property: on every new loop it must begin at the first step's start.
    float x = 0;
    // Both starts are given explicitly, so neither step depends on what x holds when it is built
    // or reached.
    tween::CreateSequence()
        .Append(Float(x, 10, 1).From(0))
        .Append(Float(x, 20, 1).From(10))
        .SetLoops(-1);
    tween::Update(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(x, 15.0f);
    tween::Update(0.75f, 0.75f);  // 0.25 into the second loop
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, CompletingAForeverSequenceRunsItsChildrenToTheEnd) {
    float a = 0, b = 0;
    int childCompletes = 0, endCalls = 0, seqCompletes = 0;
    // Parallel parts repeating forever, each cycle 1 second.
    auto seq = tween::CreateSequence()
                   .Insert(0, Float(a, 1, 1).From(0).OnComplete([&] { ++childCompletes; }))
                   .Insert(0, Float(b, 1, 0.5f).From(0.5f))
                   .AppendCallback([&] { ++endCalls; })
                   .SetLoops(-1)
                   .SetTarget(42)
                   .OnComplete([&] { ++seqCompletes; });
    // Two full cycles and 0.25 s of the third, so the child and the callback at 1 s have each run
    // twice.
    tween::Update(2.25f, 2.25f);
    EXPECT_EQ(childCompletes, 2);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_TRUE(tween::IsTweening(42));
    // Only the sequence is counted, not its nested tweens. Completing an endless sequence finishes
    // the current cycle, so the child and the end callback run a third time.
    EXPECT_EQ(tween::Complete(42), 1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(childCompletes, 3);
    EXPECT_EQ(endCalls, 3);
    EXPECT_EQ(seqCompletes, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceEaseReshapesItsTimeline) {
    float x = 0;
    tween::CreateSequence().Append(Float(x, 10, 1)).SetEase(Ease::InQuad);
    // The ease acts on the sequence's time: at 0.5 InQuad gives 0.25 of the timeline, and the
    // linear child writes 10 * 0.25.
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, SequenceOwnsItsChildren) {
    float x = 0, y = 0;
    auto started = Float(y, 10, 1);
    tween::Update(0.25f, 0.25f);  // `started` has begun on its own
    auto child = Float(x, 10, 1);
    auto seq = tween::CreateSequence().Append(child).Append(started).Append(child);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);  // the started and the repeated one were refused

    child.Kill();  // a nested tween is controlled through its sequence
    child.Pause();
    EXPECT_TRUE(child.IsActive());
    // `started` was refused and goes on by itself: 2.5 from before plus 5 now makes 7.5.
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_FLOAT_EQ(y, 7.5f);

    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    // `started` reaches its full second here, while x stays where the kill left it.
    tween::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(tween::ActiveCount(), 0);  // `started` ended too

    // Additions after the start are ignored.
    auto late = tween::CreateSequence().Append(Float(x, 0, 1));
    tween::Update(0.25f, 0.25f);
    // The duration stays at 1, so neither the tween nor the interval was taken in.
    late.Append(Float(y, 0, 1)).AppendInterval(3);
    EXPECT_FLOAT_EQ(late.Duration(), 1.0f);
}

TEST_F(TweenTest, NestedSequencesAndDelays) {
    float a = 0, b = 0;
    auto inner = tween::CreateSequence().Append(Float(a, 10, 1).SetDelay(0.5f));
    // The delay of a nested tween is part of the length it takes up: 0.5 + 1.
    EXPECT_FLOAT_EQ(inner.Duration(), 1.5f);
    auto outer = tween::CreateSequence().Append(Float(b, 1, 1)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    outer.Append(outer);  // refused
    inner.Append(outer);  // refused: would contain itself
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    tween::Update(1.25f, 1.25f);
    EXPECT_EQ(a, 0.0f);  // inner starts at 1, its tween after a 0.5 delay
    // Time 1.75 is 0.25 past the nested tween's start at 1 + 0.5.
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a, 2.5f);
    tween::Update(1.0f, 1.0f);
    EXPECT_EQ(a, 10.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, DeadNestedTargetIsSkippedAndTheRestPlays) {
    std::set<tween::TargetId> alive = {1, 2};
    // The check is asked again during updates, so erasing an id from `alive` later is enough to
    // end that target's tweens.
    tween::SetTargetAliveCheck([&](tween::TargetId id) { return alive.count(id) > 0; });
    float a = 0, b = 0;
    int aWrites = 0;
    auto ta = tween::To<float>([&] { return a; },
                               [&](float v) {
                                   a = v;
                                   ++aWrites;
                               },
                               10.0f, 1.0f)
                  .SetTarget(1);
    auto seq = tween::CreateSequence().Append(ta).Join(Float(b, 10, 1).SetTarget(2));
    tween::Update(0.25f, 0.25f);
    alive.erase(1);
    tween::Update(0.25f, 0.25f);
    // The single write comes from the first update; none follows once the target is gone.
    EXPECT_EQ(aWrites, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FLOAT_EQ(b, 5.0f);
    // The sequence has no target of its own, so losing one child does not end it.
    EXPECT_TRUE(seq.IsActive());
    tween::Update(1.0f, 1.0f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(aWrites, 1);
}

TEST_F(TweenTest, RestartingASequenceRewindsIt) {
    float x = 0;
    int calls = 0;
    // Without SetAutoKill(false) the sequence would be gone after completing, and there would be
    // nothing left to restart.
    auto seq = tween::CreateSequence()
                   .AppendCallback([&] { ++calls; })
                   .Append(Float(x, 10, 1))
                   .SetAutoKill(false);
    tween::Update(2.0f, 2.0f);
    EXPECT_TRUE(seq.IsComplete());
    seq.Restart();
    EXPECT_EQ(x, 0.0f);
    tween::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    // Rewinding also re-arms the callback at 0, so it fires a second time.
    EXPECT_EQ(calls, 2);
}

}  // namespace
