/*
 * Pins down tick-based time: TimeSpan arithmetic and formatting, DateTime calendar fields, checked
 * and saturating arithmetic, time zone conversion and the replaceable clock. A DateTime is a tick
 * count from 0001-01-01 plus a kind, and comparison looks at the ticks alone, so tests that care
 * about the kind check it separately. Zone tests change the TZ variable of the whole process
 * through ScopedTimeZone, and clock tests replace the clock through ScopedClock. Both put the
 * former state back at the end of their scope, so they must be held as named locals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/date_time.h"
#include "engine/core/time_span.h"

namespace engine {
namespace {

constexpr int64_t kHour = TimeSpan::TicksPerHour;

// Sets TZ for one test and restores it afterwards.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* tz) {
        // The old value is copied into a string, because the pointer from getenv may go stale once
        // setenv changes the variable.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", tz, 1);
        // The C library takes up the new TZ value here.
        tzset();
    }
    ~ScopedTimeZone() {
        // An unset TZ and an empty one are different states, so a variable that was not there is
        // removed again rather than set to an empty text.
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> previous_;
};

TEST(TimeSpanTest, ComponentsCarryTheSign) {
    const TimeSpan t = TimeSpan::FromHours(-1.5);
    // Written in integers to keep the expected value exact: -1.5 h is -15 * kHour / 10. The sign
    // then shows in both parts, -1 hour and -30 minutes, not -2 and +30.
    EXPECT_EQ(t.Ticks(), -15 * kHour / 10);
    EXPECT_EQ(t.Hours(), -1);
    EXPECT_EQ(t.Minutes(), -30);
    EXPECT_DOUBLE_EQ(t.TotalMinutes(), -90.0);

    const TimeSpan u(1, 2, 3, 4, 5);
    EXPECT_EQ(u.Days(), 1);
    EXPECT_EQ(u.Hours(), 2);
    EXPECT_EQ(u.Minutes(), 3);
    EXPECT_EQ(u.Seconds(), 4);
    EXPECT_EQ(u.Milliseconds(), 5);
    EXPECT_EQ(u, TimeSpan::FromDays(1) + TimeSpan(2, 3, 4) + TimeSpan::FromMilliseconds(5));
}

TEST(TimeSpanTest, FromDoublesRoundToTheNearestTick) {
    // 0.3 * 1e7 is 2999999.9999999995 in binary; truncation would lose a tick.
    EXPECT_EQ(TimeSpan::FromSeconds(0.3).Ticks(), 3'000'000);
    // A millisecond has 10,000 ticks, so 0.00005 ms is half a tick, and the half rounds up to 1.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00005).Ticks(), 1);
    EXPECT_EQ(TimeSpan::FromMinutes(-0.5).Ticks(), -30 * TimeSpan::TicksPerSecond);
}

TEST(TimeSpanTest, OverflowThrows) {
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::out_of_range);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::out_of_range);
    // The tick range is that of a signed 64-bit integer, whose lowest value has no positive
    // counterpart. Negation here and Duration below both fail for that reason.
    EXPECT_THROW(-TimeSpan::MinValue(), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromDays(1e20), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    // Division by zero yields infinity, which counts as out of range, whereas NaN above is an
    // invalid argument.
    EXPECT_THROW(TimeSpan::FromSeconds(1) / 0.0, std::out_of_range);
    // 200 million days are about 1.7e20 ticks, far above the int64 limit of about 9.2e18, so the
    // constructor must check its sum too.
    EXPECT_THROW(TimeSpan(200'000'000, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), std::out_of_range);
}

TEST(TimeSpanTest, ToStringForms) {
    const TimeSpan t = TimeSpan(1, 2, 3, 4, 500);
    struct Case {
        TimeSpan value;
        const char* format;
        const char* text;
    } cases[] = {
        {t, "c", "1.02:03:04.5000000"},
        {-t, "c", "-1.02:03:04.5000000"},
        {TimeSpan(0, 5, 7), "", "00:05:07"},
        {t, "g", "1:2:03:04.5"},
        {TimeSpan(3, 4, 5), "g", "3:04:05"},
        {t, "G", "1:02:03:04.5000000"},
        {t, "mm\\:ss", "03:04"},
        {t, "hh':'mm':'ss'.'ff", "02:03:04.50"},
        {t, "%d", "1"},
        {TimeSpan(1), "FFFFFFF", "0000001"},
        {TimeSpan(0, 0, 4), "s\\.FF", "4."},
        {TimeSpan::MinValue(), "c", "-10675199.02:48:05.4775808"},
    };
    // In the table, "c" and "G" print all seven fraction digits while "g" trims trailing zeros.
    // `F` also drops zeros but leaves an escaped point standing, hence "4.". MinValue is there
    // because its magnitude does not fit in the signed type, so the text cannot be built by
    // negating it first.
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.text) << c.format;
    // The second argument replaces the decimal separator only; the colons stay.
    EXPECT_EQ(t.ToString("g", ","), "1:2:03:04,5");
}

TEST(DateTimeTest, CalendarFieldsRoundTripOverFourCenturies) {
    // Walks every day from 1600 to 2400, across the century and 400-year leap rules.
    DateTime day(1600, 1, 1);
    // A second calendar, counted by hand with DaysInMonth, runs beside the ticks. Each day is
    // checked in both directions: fields read from ticks, and ticks built from fields.
    int year = 1600, month = 1, dom = 1;
    while (year < 2400) {
        ASSERT_EQ(day.Year(), year);
        ASSERT_EQ(day.Month(), month);
        ASSERT_EQ(day.Day(), dom);
        ASSERT_EQ(DateTime(year, month, dom).Ticks(), day.Ticks());
        day = day.AddDays(1);
        if (++dom > DateTime::DaysInMonth(year, month)) {
            dom = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is one.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST(DateTimeTest, RangeEndsAndFieldChecks) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    // The constructor stops at milliseconds. The last millisecond spans 10,000 ticks, so its first
    // tick lies 9999 below the maximum.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxTicks);
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTimeTest, DerivedFields) {
    const DateTime t(2024, 5, 3, 21, 5, 7, 250, DateTimeKind::Utc);
    EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Friday);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(t.Hour(), 21);
    EXPECT_EQ(t.Minute(), 5);
    EXPECT_EQ(t.Second(), 7);
    EXPECT_EQ(t.Millisecond(), 250);
    // Equality ignores the kind, so the line after this one has to check that Date() kept Utc.
    EXPECT_EQ(t.Date(), DateTime(2024, 5, 3));
    EXPECT_EQ(t.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 21, 5, 7, 250));
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    // One second before the epoch must come back as -1, not be rounded to 0.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-1).ToUnixTimeSeconds(), -1);
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 1, DateTimeKind::Utc).ToUnixTimeSeconds(), 1);
}

TEST(DateTimeTest, CheckedArithmeticThrowsAndKeepsTheKind) {
    const DateTime t(2024, 1, 31, 12, 0, 0, DateTimeKind::Local);
    EXPECT_EQ((t + TimeSpan::FromDays(1)).Kind(), DateTimeKind::Local);
    EXPECT_EQ(t + TimeSpan::FromDays(1) - t, TimeSpan::FromDays(1));
    // January 31 has no match in February, so the day is cut to the month's last, the 29th in leap
    // year 2024. Going back 13 months reaches December 2022, where the 31st exists and stays.
    EXPECT_EQ(t.AddMonths(1), DateTime(2024, 2, 29, 12, 0, 0));
    EXPECT_EQ(t.AddMonths(-13), DateTime(2022, 12, 31, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_THROW(DateTime::MaxValue() + TimeSpan(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), std::out_of_range);
    // Subtracting the lowest span would mean adding a value that int64 cannot hold, so the
    // overflow must be caught before the range check.
    EXPECT_THROW(DateTime::MinValue() - TimeSpan::MinValue(), std::out_of_range);
    EXPECT_THROW(t + TimeSpan::MaxValue(), std::out_of_range);
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
}

TEST(DateTimeTest, SaturatingAddClampsAndKeepsTheKind) {
    const DateTime nearMax(DateTime::MaxTicks - 10, DateTimeKind::Utc);
    struct Case {
        DateTime start;
        TimeSpan span;
        int64_t ticks;
    } cases[] = {
        {nearMax, TimeSpan::FromDays(365), DateTime::MaxTicks},
        {nearMax, TimeSpan::MaxValue(), DateTime::MaxTicks},  // the tick sum itself overflows
        {nearMax, TimeSpan(10), DateTime::MaxTicks},
        {nearMax, TimeSpan(-10), DateTime::MaxTicks - 20},
        {DateTime(5, DateTimeKind::Utc), TimeSpan(-6), 0},
        {DateTime(5, DateTimeKind::Utc), TimeSpan::MinValue(), 0},
        {nearMax, TimeSpan::Zero(), DateTime::MaxTicks - 10},
    };
    // The rows cover both ends, the exact limit and a sum inside the range. For example, 5 - 6 =
    // -1 is raised to 0, while MaxTicks - 10 - 10 passes through unchanged.
    for (const Case& c : cases) {
        const DateTime r = c.start.AddSaturating(c.span);
        EXPECT_EQ(r.Ticks(), c.ticks) << c.span.Ticks();
        EXPECT_EQ(r.Kind(), DateTimeKind::Utc);
    }
    EXPECT_EQ(DateTime(7, DateTimeKind::Local).AddSaturating(TimeSpan::MinValue()).Kind(),
              DateTimeKind::Local);
}

TEST(DateTimeTest, ComparesByTicksWhateverTheKind) {
    const DateTime a(100, DateTimeKind::Utc);
    const DateTime b(100, DateTimeKind::Local);
    EXPECT_EQ(a, b);
    EXPECT_LT(DateTime(99), a);
    EXPECT_GT(DateTime::MaxValue(), a);
}

TEST(DateTimeTest, ConvertsWithAFixedOffsetZone) {
    // POSIX zone strings give the hours to add to local time to reach UTC, so "JST-9" is nine
    // hours ahead of UTC.
    ScopedTimeZone tz("JST-9");
    const DateTime utc(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Ticks(), DateTime(2024, 1, 1, 9, 0, 0).Ticks());
    EXPECT_EQ(local.ToUniversalTime().Ticks(), utc.Ticks());
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Unspecified counts as UTC one way and as local the other.
    EXPECT_EQ(DateTime(2024, 1, 1).ToLocalTime().Hour(), 9);
    EXPECT_EQ(DateTime(2024, 1, 1, 9, 0, 0).ToUniversalTime().Hour(), 0);
    // Conversions at the range ends clamp instead of failing.
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime().Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::MinValue().ToUniversalTime().Ticks(), 0);
}

TEST(DateTimeTest, ConvertsAcrossDaylightSavingChanges) {
    // Standard time is UTC-5. Daylight time, UTC-4, runs from the second Sunday of March to the
    // first Sunday of November, which in 2024 are March 10 and November 3.
    ScopedTimeZone tz("EST5EDT,M3.2.0,M11.1.0");
    struct Case {
        DateTime local;
        DateTime utc;
    } cases[] = {
        {DateTime(2024, 1, 15, 12, 0, 0), DateTime(2024, 1, 15, 17, 0, 0)},
        {DateTime(2024, 7, 1, 12, 0, 0), DateTime(2024, 7, 1, 16, 0, 0)},
        // 02:30 on the spring-forward day does not exist: the standard offset applies.
        {DateTime(2024, 3, 10, 2, 30, 0), DateTime(2024, 3, 10, 7, 30, 0)},
        // 01:30 on the fall-back day happens twice: the standard-time one is taken.
        {DateTime(2024, 11, 3, 1, 30, 0), DateTime(2024, 11, 3, 6, 30, 0)},
    };
    for (const Case& c : cases) {
        const DateTime local = DateTime::SpecifyKind(c.local, DateTimeKind::Local);
        // With the standard offset the missing 02:30 becomes 07:30 UTC, and the repeated 01:30
        // becomes 06:30 UTC instead of 05:30.
        EXPECT_EQ(local.ToUniversalTime().Ticks(), c.utc.Ticks()) << c.local.Month();
    }
    // Both instants of the repeated hour read back as 01:30 local.
    EXPECT_EQ(DateTime(2024, 11, 3, 5, 30, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 1);
    EXPECT_EQ(DateTime(2024, 11, 3, 6, 30, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 1);
}

TEST(DateTimeTest, FollowsAChangedTimeZone) {
    const DateTime utc(2024, 6, 1, 0, 0, 0, DateTimeKind::Utc);
    {
        ScopedTimeZone tz("UTC0");
        EXPECT_EQ(utc.ToLocalTime().Hour(), 0);
    }
    {
        // The same instant is converted under a second zone in one process, so an offset
        // remembered from the first scope would fail here. The half hour rules out whole-hour
        // rounding.
        ScopedTimeZone tz("XYZ-5:30");
        EXPECT_EQ(utc.ToLocalTime().TimeOfDay(), TimeSpan(5, 30, 0));
    }
}

TEST(ClockTest, ScopedClockFixesStepsAndRestores) {
    const DateTime fixed(2030, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    {
        ScopedClock clock(fixed);
        EXPECT_EQ(DateTime::UtcNow().Ticks(), fixed.Ticks());
        EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
        clock.Advance(TimeSpan::FromSeconds(90));
        EXPECT_EQ(Clock::UtcNow(), fixed + TimeSpan::FromSeconds(90));
        {
            // The supplied function returns a Local time, yet Clock::UtcNow must report Utc. Once
            // this scope ends, the outer clock is back with its 90 seconds still added.
            ScopedClock inner([] { return DateTime(2000, 1, 1, DateTimeKind::Local); });
            EXPECT_EQ(Clock::UtcNow().Year(), 2000);
            EXPECT_EQ(Clock::UtcNow().Kind(), DateTimeKind::Utc);
        }
        EXPECT_EQ(Clock::UtcNow(), fixed + TimeSpan::FromSeconds(90));
        ScopedTimeZone tz("JST-9");
        EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
        // The fixed time is 03:05:35 UTC after the advance, and nine hours more make it 12 o'clock
        // local.
        EXPECT_EQ(DateTime::Now().Hour(), 12);
    }
    EXPECT_FALSE(Clock::IsOverridden());
    const DateTime system = Clock::SystemUtcNow();
    // The two readings are taken at different moments, so they are compared with a margin of five
    // seconds.
    EXPECT_LT((Clock::UtcNow() - system).Duration(), TimeSpan::FromSeconds(5));
}

}  // namespace
}  // namespace engine
