/*
 * Builds, combines and formats signed durations held as a 64-bit tick count. Integer arithmetic
 * goes through overflow-checked steps, and all floating-point input goes through FromDoubleTicks,
 * so a result out of range throws instead of wrapping. ToString splits the magnitude into days,
 * hours, minutes, seconds and a fraction, then writes one of the standard layouts or walks a
 * custom format.
 */
#include "engine/core/time_span.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

int64_t CheckedAdd(int64_t a, int64_t b) {
    int64_t r;
    // The builtin reports overflow without performing a signed overflow, which would be undefined
    // behaviour.
    if (__builtin_add_overflow(a, b, &r)) throw std::out_of_range("TimeSpan overflow");
    return r;
}

int64_t CheckedMul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw std::out_of_range("TimeSpan overflow");
    return r;
}

TimeSpan FromDoubleTicks(double ticks) {
    // Must come first: NaN fails both range comparisons below and would reach the integer cast,
    // which is undefined for it.
    if (std::isnan(ticks)) throw std::invalid_argument("TimeSpan from NaN");
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    double r = std::round(ticks);
    // 2^63 is exactly representable; everything at or above it overflows.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        throw std::out_of_range("TimeSpan overflow");
    return TimeSpan(static_cast<int64_t>(r));
}

void AppendPadded(std::string& out, uint64_t value, int width) {
    std::string digits = std::to_string(value);
    // Pads but never cuts: 5 at width 2 gives "05", 123 stays "123".
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Fraction of a second as `width` digits (truncated); trailing zeros dropped when `trim`.
void AppendFraction(std::string& out, int64_t fractionTicks, int width, bool trim) {
    std::string digits = std::to_string(fractionTicks);
    // Expects 0 to 9999999 ticks, at most seven digits, or the pad count would wrap. For 1500000
    // at width 3 the digits are "150", trimmed to "15"; for 1234 they are "000", trimmed to
    // nothing.
    digits.insert(0, 7 - digits.size(), '0');
    digits.resize(width);
    if (trim) {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }
    out += digits;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}

// Components may be negative or exceed their usual range: 25 hours is one day and one hour.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Summed in milliseconds first, as the components are small but the product is not.
    int64_t ms = CheckedAdd(
        CheckedAdd(CheckedAdd(CheckedMul(days, 86'400'000), CheckedMul(hours, 3'600'000)),
                   CheckedAdd(CheckedMul(minutes, 60'000), CheckedMul(seconds, 1000))),
        milliseconds);
    ticks_ = CheckedMul(ms, TicksPerMillisecond);
}

TimeSpan TimeSpan::FromDays(double days) {
    return FromDoubleTicks(days * TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromDoubleTicks(hours * TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromDoubleTicks(minutes * TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromDoubleTicks(seconds * TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromDoubleTicks(milliseconds * TicksPerMillisecond);
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    return TimeSpan(CheckedAdd(ticks_, other.ticks_));
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    // Subtracted directly rather than by adding the negation, since -1 minus the minimum value is
    // valid although the minimum itself cannot be negated.
    int64_t r;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &r))
        throw std::out_of_range("TimeSpan overflow");
    return TimeSpan(r);
}

TimeSpan TimeSpan::Negate() const {
    // The minimum has no positive counterpart in 64 bits, so Duration throws for it as well.
    if (ticks_ == std::numeric_limits<int64_t>::min()) throw std::out_of_range("TimeSpan overflow");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    return ticks_ < 0 ? Negate() : *this;
}

TimeSpan TimeSpan::Multiply(double factor) const {
    // Goes through double, so tick counts beyond 2^53 can lose their lowest digits even with
    // factor 1.
    return FromDoubleTicks(static_cast<double>(ticks_) * factor);
}

TimeSpan TimeSpan::Divide(double divisor) const {
    // Dividing a nonzero span by zero gives infinity and throws out_of_range; zero by zero gives
    // NaN and throws invalid_argument.
    return FromDoubleTicks(static_cast<double>(ticks_) / divisor);
}

std::string TimeSpan::ToString(std::string_view format) const {
    return ToString(format, ".");
}

std::string TimeSpan::ToString(std::string_view format, std::string_view decimalSeparator) const {
    const bool negative = ticks_ < 0;
    // Magnitude as unsigned so that MinValue has one too.
    const uint64_t magnitude =
        negative ? uint64_t(0) - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    // Days are not wrapped, while the smaller units are: 90061 seconds split into 1 day, 1 hour, 1
    // minute and 1 second.
    const uint64_t days = magnitude / TicksPerDay;
    const int hours = static_cast<int>(magnitude / TicksPerHour % 24);
    const int minutes = static_cast<int>(magnitude / TicksPerMinute % 60);
    const int seconds = static_cast<int>(magnitude / TicksPerSecond % 60);
    const int64_t fraction = static_cast<int64_t>(magnitude % TicksPerSecond);

    std::string out;
    // Constant layout, such as 1.02:03:04.5000000. It uses a period whatever separator was passed,
    // and leaves out zero days and a zero fraction.
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        if (negative) out += '-';
        if (days != 0) {
            out += std::to_string(days);
            out += '.';
        }
        AppendPadded(out, hours, 2);
        out += ':';
        AppendPadded(out, minutes, 2);
        out += ':';
        AppendPadded(out, seconds, 2);
        if (fraction != 0) {
            out += '.';
            AppendFraction(out, fraction, 7, false);
        }
        return out;
    }
    // Short layout, such as 1:2:03:04.5: hours are not padded and trailing zeros of the fraction
    // are dropped.
    if (format == "g") {
        if (negative) out += '-';
        if (days != 0) {
            out += std::to_string(days);
            out += ':';
        }
        out += std::to_string(hours);
        out += ':';
        AppendPadded(out, minutes, 2);
        out += ':';
        AppendPadded(out, seconds, 2);
        if (fraction != 0) {
            out += decimalSeparator;
            AppendFraction(out, fraction, 7, true);
        }
        return out;
    }
    // Long layout with every field present, such as 0:02:03:04.0000000.
    if (format == "G") {
        if (negative) out += '-';
        out += std::to_string(days);
        out += ':';
        AppendPadded(out, hours, 2);
        out += ':';
        AppendPadded(out, minutes, 2);
        out += ':';
        AppendPadded(out, seconds, 2);
        out += decimalSeparator;
        AppendFraction(out, fraction, 7, false);
        return out;
    }

    // Custom format.
    size_t i = 0;
    // A leading percent sign makes a single letter a custom format: "%d" prints the days, and "%g"
    // prints a literal g instead of the short layout.
    if (format.size() >= 2 && format[0] == '%') i = 1;
    // Each pass handles a run of one repeated character. No sign is written in custom formats, so
    // a negative span gives the same text as its positive twin.
    while (i < format.size()) {
        const char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'd':
                AppendPadded(out, days, static_cast<int>(std::min<size_t>(run, 8)));
                // The whole run is consumed even though padding stops at eight digits.
                i += run;
                break;
            case 'h':
                AppendPadded(out, hours, run >= 2 ? 2 : 1);
                // At most two letters are consumed, so "hhh" at 5 hours prints "05" and then "5".
                // Minutes and seconds work the same way.
                i += std::min<size_t>(run, 2);
                break;
            case 'm':
                AppendPadded(out, minutes, run >= 2 ? 2 : 1);
                i += std::min<size_t>(run, 2);
                break;
            case 's':
                AppendPadded(out, seconds, run >= 2 ? 2 : 1);
                i += std::min<size_t>(run, 2);
                break;
            case 'f':
            case 'F': {
                // Seven digits are all a fraction has; further letters start a new group.
                const int width = static_cast<int>(std::min<size_t>(run, 7));
                AppendFraction(out, fraction, width, c == 'F');
                i += width;
                break;
            }
            case '\'':
            case '"': {
                size_t end = format.find(c, i + 1);
                // Without a closing quote the rest of the format is literal, and i then lands past
                // the end, which stops the loop.
                if (end == std::string_view::npos) end = format.size();
                out.append(format.substr(i + 1, end - i - 1));
                i = end + 1;
                break;
            }
            case '\\':
                // The next character is copied literally; a backslash at the very end prints
                // nothing.
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                break;
            case '%':
                ++i;
                break;
            default:
                out += c;
                ++i;
                break;
        }
    }
    return out;
}

}  // namespace engine
