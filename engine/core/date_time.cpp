/*
 * Converts between tick counts and calendar fields, shifts times between UTC and the system zone,
 * and does date arithmetic. Fields become ticks through DateToTicks and TimeToTicks, which check
 * ranges; CivilFromTicks goes the other way and is run afresh by each calendar getter. Results
 * already checked or clamped are built with the Raw constructor, which skips the range check. Zone
 * conversions work in whole Unix seconds to find an offset, then apply it to the full ticks, so
 * fractions of a second survive.
 */
#include "engine/core/date_time.h"

#include <time.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/clock.h"

namespace engine {

namespace {

constexpr int64_t kDaysPer400Years = 146'097;
constexpr int64_t kDaysPer100Years = 36'524;
constexpr int64_t kDaysPer4Years = 1'461;
// Entry m holds the days before month m + 1, so entry m minus entry m - 1 is the length of month
// m.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;

// Counts the days in the year - 1 completed years, one leap day per 4 years, less the centuries,
// plus every 400th. For 1970: 1969 * 365 + 492 - 19 + 4 = 719162.
int64_t DaysBeforeYear(int year) {
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw std::out_of_range("DateTime: year or month out of range");
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1])
        throw std::out_of_range("DateTime: day out of range");
    return (DaysBeforeYear(year) + days[month - 1] + day - 1) * TimeSpan::TicksPerDay;
}

// Hour 24 and second 60 are rejected, so the result is always less than one day.
int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        throw std::out_of_range("DateTime: time of day out of range");
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * kTicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

struct Civil {
    int year, month, day, dayOfYear;
};

// Splits the day number into 400-, 100-, 4- and 1-year cycles.
Civil CivilFromTicks(int64_t ticks) {
    int64_t n = ticks / TimeSpan::TicksPerDay;
    const int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    // Day 146096 of a cycle divides to 4, since the fourth century is one day longer than the
    // others. Held at 3, it leaves 36524, and the steps below end at day 366 of year 400.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    Civil c{};
    c.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = static_cast<int>(n) + 1;
    const int* days = DateTime::IsLeapYear(c.year) ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 guesses low because no month is longer than 31 days. Day 59 of a common year
    // gives m = 2; 59 >= days[2] moves it to 3, hence 1 March.
    int m = static_cast<int>(n >> 5) + 1;  // never above the true month
    while (n >= days[m]) ++m;
    c.month = m;
    c.day = static_cast<int>(n) - days[m - 1] + 1;
    return c;
}

int64_t Clamp(int64_t ticks) {
    return ticks < DateTime::MinTicks ? DateTime::MinTicks
                                      : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

// Plain division rounds toward zero, which would put times just before 1970 in second 0. Here -1
// tick gives second -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct ZoneAt {
    int64_t offsetSeconds;
    bool dst;
};

// The system zone at a UTC instant. tzset makes a changed TZ take effect, which localtime_r
// alone does not guarantee.
ZoneAt LocalZone(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm parts {};
    if (localtime_r(&t, &parts) == nullptr) return {0, false};
    // tm_gmtoff is in seconds east of UTC. A negative tm_isdst means unknown and counts as
    // standard time.
    return {parts.tm_gmtoff, parts.tm_isdst > 0};
}

int64_t UnixSecondsOf(int64_t ticks) {
    return FloorDiv(ticks - DateTime::UnixEpochTicks, kTicksPerSecond);
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < MinTicks || ticks > MaxTicks)
        throw std::out_of_range("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)),
      kind_(kind) {}

DateTime DateTime::UtcNow() {
    return Clock::UtcNow();
}
DateTime DateTime::Now() {
    return Clock::Now();
}
DateTime DateTime::Today() {
    return Now().Date();
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    int64_t ticks;
    // Both steps are checked for overflow, because a wrapped value could land inside the valid
    // range and pass the constructor's check.
    if (__builtin_mul_overflow(seconds, kTicksPerSecond, &ticks) ||
        __builtin_add_overflow(ticks, UnixEpochTicks, &ticks))
        throw std::out_of_range("DateTime: Unix time out of range");
    return DateTime(ticks, DateTimeKind::Utc);
}

// The kind is not consulted: a Local value is counted by its wall-clock ticks, so convert it with
// ToUniversalTime first to get a true Unix time.
int64_t DateTime::ToUnixTimeSeconds() const {
    return UnixSecondsOf(ticks_);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("DateTime: month out of range");
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

int DateTime::Year() const {
    return CivilFromTicks(ticks_).year;
}
int DateTime::Month() const {
    return CivilFromTicks(ticks_).month;
}
int DateTime::Day() const {
    return CivilFromTicks(ticks_).day;
}
int DateTime::DayOfYear() const {
    return CivilFromTicks(ticks_).dayOfYear;
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    tzset();
    const int64_t offset = LocalZone(UnixSecondsOf(ticks_)).offsetSeconds;
    // The clamp matters within an offset of either end: MaxTicks in a zone east of UTC would
    // otherwise pass the limit.
    return DateTime(Raw{}, Clamp(ticks_ + offset * kTicksPerSecond), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    tzset();
    // A wall time may match no instant (the hour skipped when clocks go forward) or two (the
    // hour repeated when they go back). Try the offsets in force around it: an offset o fits
    // when the zone at (wall - o) really has offset o. Ambiguous and skipped times take the
    // standard-time offset.
    const int64_t wall = UnixSecondsOf(ticks_);
    // One day on either side, in seconds, so that a clock change near the wall time is seen with
    // both its old and new offset.
    constexpr int64_t kProbe = 86'400;
    const ZoneAt probes[3] = {LocalZone(wall), LocalZone(wall - kProbe), LocalZone(wall + kProbe)};
    const ZoneAt* fit = nullptr;
    const ZoneAt* standard = nullptr;
    for (const ZoneAt& candidate : probes) {
        if (!candidate.dst && standard == nullptr) standard = &candidate;
        // Take a zone of +1 h, +2 h in summer, changing at 01:00 UTC. In spring, wall time 02:30
        // fits neither offset: 01:30 UTC already has +2 and 00:30 UTC still has +1. In autumn,
        // 02:30 fits both.
        if (LocalZone(wall - candidate.offsetSeconds).offsetSeconds != candidate.offsetSeconds)
            continue;
        // A standard-time fit replaces a daylight one but never the reverse, which settles the
        // repeated hour whatever the probe order.
        if (fit == nullptr || (fit->dst && !candidate.dst)) fit = &candidate;
    }
    // For a skipped time; the first probe serves when all three are in daylight time.
    if (fit == nullptr) fit = standard != nullptr ? standard : &probes[0];
    return DateTime(Raw{}, Clamp(ticks_ - fit->offsetSeconds * kTicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t r;
    if (__builtin_add_overflow(ticks_, ticks, &r) || r < MinTicks || r > MaxTicks)
        throw std::out_of_range("DateTime: result out of range");
    return DateTime(Raw{}, r, kind_);
}

DateTime DateTime::Add(TimeSpan span) const {
    return AddTicks(span.Ticks());
}

DateTime DateTime::Subtract(TimeSpan span) const {
    // The lowest int64 has no positive counterpart, so negating it below would overflow.
    if (span.Ticks() == std::numeric_limits<int64_t>::min())
        throw std::out_of_range("DateTime: result out of range");
    return AddTicks(-span.Ticks());
}

DateTime DateTime::AddMilliseconds(double value) const {
    return Add(TimeSpan::FromMilliseconds(value));
}
DateTime DateTime::AddSeconds(double value) const {
    return Add(TimeSpan::FromSeconds(value));
}
DateTime DateTime::AddMinutes(double value) const {
    return Add(TimeSpan::FromMinutes(value));
}
DateTime DateTime::AddHours(double value) const {
    return Add(TimeSpan::FromHours(value));
}
DateTime DateTime::AddDays(double value) const {
    return Add(TimeSpan::FromDays(value));
}

DateTime DateTime::AddMonths(int months) const {
    // The limit covers the whole 9999-year range and keeps the int sum below from overflowing.
    if (months < -120'000 || months > 120'000)
        throw std::out_of_range("DateTime: months out of range");
    const Civil c = CivilFromTicks(ticks_);
    // Months counted from year 0 with January as 0. 31 January 2023 plus 1 gives 24277, so year
    // 2023, month 2, and the day drops to 28. A negative total gives a year below 1 and is
    // rejected before the month is used.
    const int total = c.year * 12 + (c.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    if (year < 1 || year > 9999) throw std::out_of_range("DateTime: result out of range");
    const int day = std::min(c.day, DaysInMonth(year, month));
    return DateTime(Raw{}, DateToTicks(year, month, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

// The limit times 12 is exactly the bound of AddMonths, which also turns 29 February into 28
// February in a common year.
DateTime DateTime::AddYears(int years) const {
    if (years < -10'000 || years > 10'000) throw std::out_of_range("DateTime: years out of range");
    return AddMonths(years * 12);
}

DateTime DateTime::AddSaturating(TimeSpan span) const {
    if (span.Ticks() == 0) return *this;
    int64_t r;
    // After an overflow r holds a wrapped value, so the sign of the span picks the end of the
    // range.
    if (__builtin_add_overflow(ticks_, span.Ticks(), &r))
        r = span.Ticks() > 0 ? MaxTicks : MinTicks;
    return DateTime(Raw{}, Clamp(r), kind_);
}

}  // namespace engine
