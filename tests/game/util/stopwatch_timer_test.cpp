/*
 * Checks a stopwatch that runs on a replaceable clock, so time advances by exact steps without
 * waiting. Elapsed time leaves out pauses, and a separate offset adds penalty seconds on top for
 * the score.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/date_time.h"
#include "engine/core/time_span.h"
#include "game/records/ranking_local_script.h"
#include "game/util/stopwatch_timer.h"

namespace {

using engine::TimeSpan;
using game::Timer;

// A tick is 100 ns, so a second has 10,000,000 of them; the cast cuts off fractions of a tick.
TimeSpan Seconds(double s) { return TimeSpan::FromTicks(static_cast<std::int64_t>(s * 10'000'000)); }

TEST(StopwatchTimerTest, WallClockWithPausesAndTheHintPenalty) {
    engine::ScopedClock clock(engine::DateTime(2026, 1, 1, engine::DateTimeKind::Utc));
    Timer timer;
    timer.Start();
    clock.Advance(Seconds(50));
    timer.Pause(true);  // ten seconds of pause do not count
    clock.Advance(Seconds(10));
    EXPECT_FALSE(timer.Measuring());
    EXPECT_FLOAT_EQ(timer.Elapsed(), 50);
    timer.Pause(false);
    timer.Start();  // already measuring: keeps the start
    timer.SetOffset(timer.Offset() + 30);  // one hinted lift
    clock.Advance(Seconds(33.456));
    timer.Stop();
    clock.Advance(Seconds(5));
    // 50 + 33.456 seconds were measured, and the offset of 30 counts just in the second figure.
    EXPECT_NEAR(timer.Elapsed(), 83.456, 1e-4);
    EXPECT_NEAR(timer.ElapsedAddedOffset(), 113.456, 1e-4);
    // 3600 - 113.456 = 3486.544 seconds remain, or 348654.4 hundredths, and the score is the next
    // whole number up.
    EXPECT_EQ(game::RankingLocalScript::TimeToScore(timer.ElapsedAddedOffset(), 3600), 348655);

    timer.AddElapsed(1.5f);
    EXPECT_NEAR(timer.Elapsed(), 84.956, 1e-4);
    timer.Reset();
    EXPECT_EQ(timer.Elapsed(), 0);
    EXPECT_EQ(timer.Offset(), 0);
    EXPECT_EQ(Timer::ToString(83.5f, "mm\\:ss"), "01:23");
}

}  // namespace
