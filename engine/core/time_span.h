#pragma once
// A signed duration in ticks of 100 nanoseconds, the unit of the engine's DateTime.

#include <compare>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Components may be of any sign; the total must fit (std::out_of_range otherwise).
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<int64_t>::max()); }
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<int64_t>::min()); }

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick. std::out_of_range when the result does not fit,
    // std::invalid_argument for NaN.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr int64_t Ticks() const { return ticks_; }
    // Components carry the sign of the span: -1.5 hours has Hours() -1 and Minutes() -30.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const {
        return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
    }

    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const {
        return static_cast<double>(ticks_) / TicksPerMillisecond;
    }

    // Checked arithmetic: std::out_of_range on overflow.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;  // absolute value
    TimeSpan Multiply(double factor) const;
    TimeSpan Divide(double divisor) const;
    double Divide(TimeSpan divisor) const {
        return static_cast<double>(ticks_) / static_cast<double>(divisor.ticks_);
    }

    TimeSpan operator+(TimeSpan o) const { return Add(o); }
    TimeSpan operator-(TimeSpan o) const { return Subtract(o); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+() const { return *this; }
    TimeSpan operator*(double f) const { return Multiply(f); }
    TimeSpan operator/(double d) const { return Divide(d); }
    double operator/(TimeSpan d) const { return Divide(d); }
    TimeSpan& operator+=(TimeSpan o) { return *this = Add(o); }
    TimeSpan& operator-=(TimeSpan o) { return *this = Subtract(o); }

    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // Invariant text. Formats: "c" (also "t", "T", empty) [-][d.]hh:mm:ss[.fffffff];
    // "g" [-][d:]h:mm:ss[.FFFFFFF]; "G" [-]d:hh:mm:ss.fffffff; otherwise a custom format of
    // d..dddddddd, h, hh, m, mm, s, ss, f..fffffff, F..FFFFFFF with '..' or \x literals (other
    // characters are taken literally too). Custom formats show no sign, as is usual for them.
    std::string ToString(std::string_view format = "c") const;
    // The same with the decimal separator of a culture (used by "g" and "G").
    std::string ToString(std::string_view format, std::string_view decimalSeparator) const;

  private:
    int64_t ticks_ = 0;
};

inline TimeSpan operator*(double f, TimeSpan t) {
    return t.Multiply(f);
}

}  // namespace engine
