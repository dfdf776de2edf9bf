#pragma once
// A calendar instant: 64-bit ticks of 100 ns since 0001-01-01 00:00:00 (proleptic Gregorian)
// plus a kind that says whether the ticks are UTC, local time or unspecified.

#include <compare>
#include <cstdint>

#include "engine/core/time_span.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
  public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    // Ticks at 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // std::out_of_range outside [MinTicks, MaxTicks].
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // std::out_of_range for a field outside its range (month 13, 30 February, hour 24...).
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() {
        return DateTime(Raw{}, MinTicks, DateTimeKind::Unspecified);
    }
    static constexpr DateTime MaxValue() {
        return DateTime(Raw{}, MaxTicks, DateTimeKind::Unspecified);
    }
    static constexpr DateTime UnixEpoch() {
        return DateTime(Raw{}, UnixEpochTicks, DateTimeKind::Utc);
    }

    // Wall clock through `Clock`, which tests replace.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
        return DateTime(Raw{}, value.ticks_, kind);
    }
    static DateTime FromUnixTimeSeconds(int64_t seconds);  // kind Utc; std::out_of_range
    int64_t ToUnixTimeSeconds() const;                     // floor of the seconds since 1970

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const {
        return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
    }
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const {
        // 0001-01-01 was a Monday.
        return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    DateTime Date() const {
        return DateTime(Raw{}, ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_);
    }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Time-zone conversions use the system zone (the TZ variable is honoured and re-read on
    // every call). Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime.
    // Results outside the representable range are clamped, as a conversion is not an error.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Checked arithmetic: std::out_of_range when the result leaves the representable range.
    // The kind is kept.
    DateTime Add(TimeSpan span) const;
    DateTime Subtract(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Calendar steps: the day is clamped to the length of the resulting month.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    // Never fails: a result past either end of the range becomes MinValue or MaxValue ticks.
    DateTime AddSaturating(TimeSpan span) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }

    // Instants compare by ticks alone, whatever their kinds.
    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    constexpr auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

  private:
    struct Raw {};
    constexpr DateTime(Raw, int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
