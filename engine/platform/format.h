#pragma once
// Text forms of numbers, dates and durations in a culture, composite formatting
// ("{0:D5} {1,-8} {2:N0}") and culture-aware number parsing.
//
// Numeric formats. Standard: D[n] (integers, zero-padded to n digits), N[n] (group
// separators, n decimals, default 2), F[n] (n decimals, default 2), E[n] (d.ddddddE+ddd),
// G[n] (general, see below), R (as G), P[n] (times 100 with the culture's percent sign),
// X[n] (hexadecimal of integers, two's complement of the type's width); n is at most 99.
// Custom: "0" and "#" digit places, "." decimal point, "," grouping (or, right of the digits,
// division by 1000), "%" and "‰", "E+0" exponents, '..' and "\x" literals, up to three ";"
// sections (positive, negative, zero).
//
// "G" without precision is the shortest text that reads back as the same value: 0.1f gives
// "0.1", 1.0/3 gives "0.3333333333333333". It switches to exponent form d.dddE+XX (at least
// two exponent digits, sign always) when the decimal exponent is -5 or less, or at least the
// larger of the digit count and 15 for double / 7 for float: 1e15 -> "1E+15", 1e14 ->
// "100000000000000", 0.0001 -> "0.0001", 0.00001 -> "1E-05", 1e7f -> "1E+07".
//
// Rounding is half away from zero on the shortest decimal form (so 0.125 -> "0.13" in F2 and
// 2.5 -> "3" in F0), and a result that rounds to zero never carries a minus sign.
//
// Date-time formats. Standard: d (short date), D (long date), t (short time), T (long time),
// f, F, g (short date + short time), G (short date + long time, the default), M (month day),
// Y (year month), s (sortable), u (universal sortable), o (round trip), R (RFC 1123), U.
// Custom: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH, m mm, s ss, f..fffffff,
// F..FFFFFFF, t tt, g, K, z zz zzz, ":" and "/" (the culture's separators), '..' and "\x"
// literals, "%x" for a lone specifier.
//
// Durations use TimeSpan::ToString formats with the culture's decimal separator.
//
// A malformed composite format or a format that does not apply to the value (D of a float)
// is a programming error: FormatError.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/date_time.h"
#include "engine/core/time_span.h"
#include "engine/platform/culture.h"

namespace engine {

class FormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// One value to format. Built implicitly from integers, floats, bool, text, DateTime, TimeSpan
// and optionals of those (an empty optional formats as nothing).
class FormatArg {
  public:
    enum class Type { Null, Signed, Unsigned, Float, Double, Bool, Text, DateTime, TimeSpan };

    FormatArg() = default;
    FormatArg(std::nullopt_t) {}
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        FormatArg(T value)
        : bits_(sizeof(T) * 8) {
        if constexpr (std::is_signed_v<T>) {
            type_ = Type::Signed;
            signed_ = value;
        } else {
            type_ = Type::Unsigned;
            unsigned_ = value;
        }
    }
    FormatArg(float value) : type_(Type::Float), float_(value) {}
    FormatArg(double value) : type_(Type::Double), double_(value) {}
    FormatArg(long double value) : type_(Type::Double), double_(static_cast<double>(value)) {}
    FormatArg(bool value) : type_(Type::Bool), bool_(value) {}
    FormatArg(char value) : type_(Type::Text), isChar_(true), char_(value) {}
    FormatArg(std::string_view value) : type_(Type::Text), text_(value) {}
    FormatArg(const std::string& value) : type_(Type::Text), text_(value) {}
    FormatArg(const char* value) : type_(value ? Type::Text : Type::Null) {
        if (value) text_ = value;
    }
    FormatArg(engine::DateTime value) : type_(Type::DateTime), dateTime_(value) {}
    FormatArg(engine::TimeSpan value) : type_(Type::TimeSpan), timeSpan_(value) {}
    template <typename T>
    FormatArg(const std::optional<T>& value) {
        if (value) *this = FormatArg(*value);
    }

    Type GetType() const { return type_; }
    int Bits() const { return bits_; }
    int64_t Signed() const { return signed_; }
    uint64_t Unsigned() const { return unsigned_; }
    float Float() const { return float_; }
    double Double() const { return double_; }
    bool Bool() const { return bool_; }
    std::string_view Text() const { return isChar_ ? std::string_view(&char_, 1) : text_; }
    engine::DateTime DateTime() const { return dateTime_; }
    engine::TimeSpan TimeSpan() const { return timeSpan_; }

  private:
    Type type_ = Type::Null;
    int bits_ = 64;
    int64_t signed_ = 0;
    uint64_t unsigned_ = 0;
    float float_ = 0;
    double double_ = 0;
    bool bool_ = false;
    std::string_view text_;
    bool isChar_ = false;  // a single character, kept in char_ so copies stay valid
    char char_ = 0;
    engine::DateTime dateTime_;
    engine::TimeSpan timeSpan_;
};

// The text of one value with a format ("" is the general format).
std::string ToString(const FormatArg& value, std::string_view format, const Culture& culture);
std::string ToString(const FormatArg& value, std::string_view format = {});

std::string FormatArgs(const Culture& culture, std::string_view format,
                       std::span<const FormatArg> args);

// Composite formatting: "{index[,alignment][:format]}", "{{" and "}}" for braces. A positive
// alignment pads on the left to that many characters (code points), a negative one on the
// right.
template <typename... Args>
std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(culture, format, list);
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    return Format(Culture::Current(), format, args...);
}

// Parsing reports failure as an empty result, never by throwing. Integers: optional blanks,
// a sign, ASCII digits, optional blanks; out of range fails. Floats: also group separators in
// the integer part, the culture's decimal separator, an exponent, and the culture's NaN and
// infinity symbols; a value too large becomes infinity.
std::optional<int32_t> ParseInt(std::string_view text, const Culture& culture);
std::optional<int32_t> ParseInt(std::string_view text);  // current culture
std::optional<int64_t> ParseInt64(std::string_view text, const Culture& culture);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text, const Culture& culture);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text, const Culture& culture);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace engine
