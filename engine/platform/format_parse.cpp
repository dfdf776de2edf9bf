// Culture-aware number parsing.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/utf8.h"
#include "engine/platform/culture_data.h"
#include "engine/platform/format.h"

namespace engine {

namespace {

// Covers space and the ASCII controls from tab to carriage return. A no-break space is not blank
// here, so Trim leaves it in place.
bool IsBlank(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// An empty prefix counts as no match. Otherwise an empty group separator would match without
// moving `s`, and the digit loop in ParseFloating would never end.
bool ConsumePrefix(std::string_view& s, std::string_view prefix) {
    if (prefix.empty() || !s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// A sign, in the culture's form or ASCII; true when negative.
bool ConsumeSign(std::string_view& s, const CultureData& c) {
    if (ConsumePrefix(s, c.negativeSign) || ConsumePrefix(s, "-")) return true;
    if (!ConsumePrefix(s, c.positiveSign)) ConsumePrefix(s, "+");
    return false;
}

// Consumes the text from the left while building a plain copy for from_chars, and requires that
// nothing is left over. The sign stays out of the copy and is applied at the end.
template <typename F>
std::optional<F> ParseFloating(std::string_view text, const CultureData& c) {
    std::string_view s = Trim(text);
    if (s.empty()) return std::nullopt;
    // Tested before the sign is taken, so a signed "NaN" is not accepted.
    if (ascii::EqualsIgnoreCase(s, c.nanSymbol) || ascii::EqualsIgnoreCase(s, "NaN"))
        return std::numeric_limits<F>::quiet_NaN();
    const bool negative = ConsumeSign(s, c);
    if (ascii::EqualsIgnoreCase(s, c.positiveInfinity) || ascii::EqualsIgnoreCase(s, "Infinity") ||
        s == "\u221E") {
        const F inf = std::numeric_limits<F>::infinity();
        return negative ? -inf : inf;
    }
    // Rewritten in the invariant form for from_chars.
    std::string plain;
    // Needed so that a lone sign or separator is rejected, while ".5" passes in a culture whose
    // decimal separator is a point.
    bool sawDigit = false;
    int integerDigits = 0;  // significant digits before the point
    bool leading = true;
    while (!s.empty()) {
        const char ch = s.front();
        if (ch >= '0' && ch <= '9') {
            plain += ch;
            sawDigit = true;
            if (ch != '0') leading = false;
            if (!leading) ++integerDigits;
            s.remove_prefix(1);
        } else if (sawDigit && (ConsumePrefix(s, c.groupSeparator) ||
                                ((c.groupSeparator == "\u00A0" || c.groupSeparator == "\u202F") &&
                                 ConsumePrefix(s, " ")))) {
        } else {
            break;
        }
    }
    int fractionLeadingZeros = 0;
    if (ConsumePrefix(s, c.decimalSeparator)) {
        plain += '.';
        bool onlyZeros = integerDigits == 0;
        while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
            if (onlyZeros && s.front() == '0') ++fractionLeadingZeros;
            if (s.front() != '0') onlyZeros = false;
            plain += s.front();
            sawDigit = true;
            s.remove_prefix(1);
        }
    }
    if (!sawDigit) return std::nullopt;
    int64_t exponent = 0;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        s.remove_prefix(1);
        const bool negativeExponent = ConsumeSign(s, c);
        if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
        plain += 'e';
        if (negativeExponent) plain += '-';
        while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
            plain += s.front();
            // Stops growing once it reaches 100000, so it stays below a million and cannot
            // overflow. It only serves the range decision below; from_chars reads the full
            // exponent from `plain`.
            if (exponent < 100000) exponent = exponent * 10 + (s.front() - '0');
            s.remove_prefix(1);
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (!s.empty()) return std::nullopt;
    F value{};
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars leaves `value` untouched here, so the decimal position of the first significant
    // digit picks the result. "1e400" gives 1 + 400, hence infinity; "0.001e-400" gives -400 - 2,
    // hence zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large becomes infinity, too small zero.
        const int64_t magnitude =
            integerDigits > 0 ? integerDigits + exponent : exponent - fractionLeadingZeros;
        value = magnitude > 0 ? std::numeric_limits<F>::infinity() : F(0);
    } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

// Digits only after the optional sign: group separators, points and exponents are rejected.
std::optional<int64_t> ParseInt64(std::string_view text, const Culture& culture) {
    std::string_view s = Trim(text);
    const bool negative = ConsumeSign(s, culture.Data());
    if (s.empty()) return std::nullopt;
    uint64_t magnitude = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        // Checked before multiplying: anything above 2^63 / 10 would exceed 2^63 once a digit is
        // added, and the product below stays within uint64_t.
        if (magnitude > (uint64_t(1) << 63) / 10) return std::nullopt;
        magnitude = magnitude * 10 + static_cast<uint64_t>(ch - '0');
        if (magnitude > (uint64_t(1) << 63)) return std::nullopt;
    }
    // 2^63 itself passes the loop because it is the magnitude of the lowest int64_t; without a
    // minus it is out of range.
    if (!negative && magnitude > uint64_t(INT64_MAX)) return std::nullopt;
    return negative ? static_cast<int64_t>(uint64_t(0) - magnitude)
                    : static_cast<int64_t>(magnitude);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseInt64(text, Culture::Current());
}

// Out-of-range values give nullopt; they are neither clamped nor wrapped.
std::optional<int32_t> ParseInt(std::string_view text, const Culture& culture) {
    std::optional<int64_t> v = ParseInt64(text, culture);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseInt(text, Culture::Current());
}

std::optional<double> ParseDouble(std::string_view text, const Culture& culture) {
    return ParseFloating<double>(text, culture.Data());
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseDouble(text, Culture::Current());
}

// Parsed directly as float rather than narrowed from a double, so the text is rounded once and the
// overflow limits are those of float.
std::optional<float> ParseFloat(std::string_view text, const Culture& culture) {
    return ParseFloating<float>(text, culture.Data());
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseFloat(text, Culture::Current());
}

}  // namespace engine
