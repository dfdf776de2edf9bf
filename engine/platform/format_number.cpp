// Standard and custom numeric formats.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/culture_data.h"
#include "engine/platform/format_internal.h"

namespace engine::format_detail {

namespace {

// Decimal digits of a number: value = 0.d1d2d3... x 10^scale, no leading or trailing zeros
// (zero has no digits).

struct Digits {
    // -12.5 is negative, d "125", scale 2; 0.00125 is d "125", scale -2. Rounding to zero leaves
    // `negative` set, so code that prints a sign also has to test IsZero().
    bool negative = false;
    std::string d;
    int scale = 0;
    bool IsZero() const { return d.empty(); }
};

// Dropping trailing zeros leaves `scale` alone, because the digits are anchored at the decimal
// point on their left: "1200" with scale 4 becomes "12" with scale 4, still 1200. Zero must end
// with scale 0, or IntegerPart would print a run of zeros for it.
void Normalize(Digits& n) {
    while (!n.d.empty() && n.d.back() == '0') n.d.pop_back();
    if (n.d.empty()) n.scale = 0;
}

// The scale is taken from the full digit count before Normalize shortens the string. Zero returns
// early and is never marked negative.
Digits FromMagnitude(uint64_t magnitude, bool negative) {
    Digits n;
    if (magnitude == 0) return n;
    n.negative = negative;
    n.d = std::to_string(magnitude);
    n.scale = static_cast<int>(n.d.size());
    Normalize(n);
    return n;
}

// The shortest digits that read back as the same value.
template <typename F>
Digits FromFloating(F value) {
    char buffer[64];
    // Scientific form gives one digit before the point, so -0.00125 arrives as "-1.25e-03": digits
    // "125", exponent -3.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    Digits n;
    if (!text.empty() && text[0] == '-') {
        n.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    int exponent = 0;
    // from_chars rejects a leading '+', so it is stepped over; a '-' is left for it to read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    for (char c : text.substr(0, e))
        if (c != '.') n.d += c;
    const size_t first = n.d.find_first_not_of('0');
    // Zero of either sign becomes the plain zero, so -0.0 prints without a minus.
    if (first == std::string::npos) return Digits{};
    n.d.erase(0, first);
    // d1 stands after the point in Digits but before it in scientific form, hence the one extra:
    // 1.25e-03 gets scale -2.
    n.scale = exponent + 1;
    Normalize(n);
    return n;
}

// Keeps `keep` leading digits, rounding half away from zero.
void RoundAt(Digits& n, int keep) {
    if (keep >= static_cast<int>(n.d.size())) return;
    // The cut lies at least one place left of d1, so the value is under a tenth of the last kept
    // unit and rounds to zero. With keep == 0 it can still round up: 0.6 to no decimals has scale
    // 0 and becomes "1" with scale 1.
    if (keep < 0) {
        n.d.clear();
        Normalize(n);
        return;
    }
    const bool up = n.d[static_cast<size_t>(keep)] >= '5';
    n.d.resize(static_cast<size_t>(keep));
    if (up) {
        while (!n.d.empty() && n.d.back() == '9') n.d.pop_back();
        // The carry ran through all the kept digits. For 9.96 to one decimal, "996" is cut to
        // "99", both nines go, and "1" with scale 2 is 10.
        if (n.d.empty()) {
            n.d = "1";
            n.scale += 1;
        } else {
            n.d.back() = static_cast<char>(n.d.back() + 1);
        }
    }
    Normalize(n);
}

// Turns a count of decimals into a count of significant digits. For 123.456 and two decimals, keep
// is 3 + 2 = 5, giving 123.46. For 0.004 it is -2 + 2 = 0, and the 4 rounds down to zero.
void RoundToFraction(Digits& n, int fractionDigits) {
    RoundAt(n, n.scale + fractionDigits);
}

// Empty when |n| < 1; callers decide whether a "0" is shown. Places that Normalize stripped are
// filled in again: "12" with scale 4 gives "1200".
std::string IntegerPart(const Digits& n) {
    if (n.scale <= 0) return {};
    std::string s = n.d.substr(0, std::min<size_t>(n.d.size(), static_cast<size_t>(n.scale)));
    s.append(static_cast<size_t>(n.scale) - s.size(), '0');
    return s;
}

// The first `count` digits after the decimal point.
std::string FractionPart(const Digits& n, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // A negative index is a zero between the point and d1, and one past the end is a stripped
        // trailing zero. For 0.00125 (scale -2) the first two indexes are -2 and -1, so the text
        // starts "00". Nothing is rounded here, so callers round first.
        const int index = n.scale + i;
        s += (index >= 0 && index < static_cast<int>(n.d.size())) ? n.d[static_cast<size_t>(index)]
                                                                  : '0';
    }
    return s;
}

// Whether a group separator follows a digit that has `remaining` integer digits after it.
bool IsGroupBoundary(int remaining, const CultureData& c) {
    if (remaining <= 0) return false;
    const int primary = c.primaryGroupSize;
    if (remaining == primary) return true;
    if (remaining < primary) return false;
    // The group nearest the point has the primary size and those further left the secondary size.
    // With 3 and 2, 12345678 has boundaries where 7, 5 and 3 digits remain: 1,23,45,678. A
    // secondary size of zero or less repeats the primary one.
    const int secondary = c.secondaryGroupSize > 0 ? c.secondaryGroupSize : primary;
    return (remaining - primary) % secondary == 0;
}

// Expects plain digits with no sign, since grouping is counted from the right-hand end of the
// string.
std::string Grouped(const std::string& digits, const CultureData& c) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        if (IsGroupBoundary(n - i - 1, c)) out += c.groupSeparator;
    }
    return out;
}

// "D" and "X" work from magnitude, negative and bits, which are filled for integers only. The
// other formats work from `digits`, which is filled for all three kinds.
struct Number {
    enum Kind { Integer, Single, Double } kind = Integer;
    Digits digits;
    uint64_t magnitude = 0;  // integers
    bool negative = false;   // integers
    int bits = 64;           // integers
};

// Accepts one ASCII letter followed by nothing but digits, such as "F2" or "x"; a false return
// makes FormatNumber treat the text as a custom pattern. A missing precision is reported as -1,
// which differs from an explicit 0.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    // At most nine precision digits follow the letter, so `p` stays below 10^9 and cannot overflow
    // an int.
    if (format.empty() || format.size() > 10) return false;
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() == 1) {
        letter = c;
        return true;
    }
    int p = 0;
    for (char d : format.substr(1)) {
        if (d < '0' || d > '9') return false;
        p = p * 10 + (d - '0');
    }
    letter = c;
    precision = p;
    return true;
}

// Must be given the rounded digits: -0.004 with "F2" has become zero by then and prints as "0.00"
// without a minus.
std::string Signed(const Digits& n, std::string body, const CultureData& c) {
    if (n.negative && !n.IsZero()) return c.negativeSign + body;
    return body;
}

// `minDigits` pads the number only, not the sign: 5 with minDigits 3 gives "005", or "+005" with
// alwaysSign in a culture whose plus is "+".
std::string Exponent(int exponent, int minDigits, bool alwaysSign, const CultureData& c) {
    std::string out;
    if (exponent < 0) {
        out += c.negativeSign;
    } else if (alwaysSign) {
        out += c.positiveSign;
    }
    // Widened before negating, because the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(exponent < 0 ? -static_cast<int64_t>(exponent) : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

// Returns the text without a sign. The digits must already be rounded to `decimals`, since
// FractionPart simply cuts off what lies beyond.
std::string FixedBody(const Digits& n, int decimals, bool grouping, const CultureData& c) {
    std::string integer = IntegerPart(n);
    if (integer.empty()) integer = "0";
    std::string out = grouping ? Grouped(integer, c) : integer;
    if (decimals > 0) out += c.decimalSeparator + FractionPart(n, decimals);
    return out;
}

// `v.digits` is copied so that a case can round or shift its own version. The case of `letter`
// does not select the format, but it does show in the output of "X", "E", "G" and "R". A precision
// of -1 lets the case choose its own default.
std::string FormatStandardNumber(const Number& v, char letter, int precision,
                                 const CultureData& c) {
    // Beyond this a precision is a typo, and honouring it could take gigabytes.
    constexpr int kMaxPrecision = 99;
    if (precision > kMaxPrecision)
        throw FormatError("Format: precision " + std::to_string(precision) + " is above " +
                          std::to_string(kMaxPrecision));
    Digits n = v.digits;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    switch (upper) {
        // Precision is a minimum digit count that leaves out the sign: -42 with "D5" gives
        // "-00042". It never shortens the number.
        case 'D': {
            if (v.kind != Number::Integer)
                throw FormatError("Format: \"D\" applies to integers only");
            std::string digits = std::to_string(v.magnitude);
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return (v.negative && v.magnitude != 0) ? c.negativeSign + digits : digits;
        }
        case 'X': {
            if (v.kind != Number::Integer)
                throw FormatError("Format: \"X\" applies to integers only");
            // Negative values are shown in two's complement at the argument's own width. For a
            // 16-bit -1, 0 - 1 sets all 64 bits and the mask keeps 16, giving "FFFF". A shift by
            // 64 would be undefined, so 64-bit values skip the mask.
            uint64_t bits = v.negative ? uint64_t(0) - v.magnitude : v.magnitude;
            if (v.bits < 64) bits &= (uint64_t(1) << v.bits) - 1;
            char buffer[24];
            auto end = std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr;
            std::string digits(buffer, end);
            if (letter == 'X')
                for (char& ch : digits) ch = static_cast<char>(std::toupper(ch));
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return digits;
        }
        case 'F':
        case 'N': {
            const int decimals = precision >= 0 ? precision : c.numberDecimalDigits;
            RoundToFraction(n, decimals);
            return Signed(n, FixedBody(n, decimals, upper == 'N', c), c);
        }
        case 'P': {
            const int decimals = precision >= 0 ? precision : c.numberDecimalDigits;
            // Multiplies by 100 exactly, and before rounding, so the decimals count on the
            // percentage: 0.1234 becomes 12.34. Zero is left out because scale 2 with no digits
            // would print "00".
            if (!n.IsZero()) n.scale += 2;
            RoundToFraction(n, decimals);
            std::string body = c.percentPrefix + FixedBody(n, decimals, true, c) + c.percentSuffix;
            return Signed(n, body, c);
        }
        case 'E': {
            const int decimals = precision >= 0 ? precision : 6;
            // One digit stands before the point, so `decimals` + 1 are kept. 12345.678 with "E2"
            // keeps "123" and prints 1.23E+004.
            RoundAt(n, decimals + 1);
            std::string body(1, n.IsZero() ? '0' : n.d[0]);
            if (decimals > 0) {
                body += c.decimalSeparator;
                for (int i = 1; i <= decimals; ++i)
                    body += i < static_cast<int>(n.d.size()) ? n.d[static_cast<size_t>(i)] : '0';
            }
            body += letter;
            // Read after rounding, because a carry can raise it: 9.99 with "E1" becomes "1" with
            // scale 2 and prints 1.0E+001.
            body += Exponent(n.IsZero() ? 0 : n.scale - 1, 3, true, c);
            return Signed(n, body, c);
        }
        case 'G':
        case 'R': {
            // `maxDigits` is the longest integer part still written out in full. An explicit "G"
            // precision sets it, so 1234 with "G3" exceeds it and prints 1.23E+03. "R" ignores a
            // precision, and "G0" acts like plain "G".
            int maxDigits;
            if (upper == 'G' && precision > 0) {
                RoundAt(n, precision);
                maxDigits = precision;
            } else if (v.kind == Number::Integer) {
                // Covers the whole integer, so without a precision integers never switch to
                // scientific form.
                maxDigits = std::max<int>(static_cast<int>(n.d.size()), n.scale);
            } else {
                // A double written with more than 15 digits extends the limit to its own length:
                // 1234567890123456 is printed in full, while 1e15 has scale 16 with one digit and
                // prints as 1E+15.
                maxDigits =
                    std::max<int>(static_cast<int>(n.d.size()), v.kind == Number::Single ? 7 : 15);
            }
            // Also protects the scientific branch below, which reads n.d[0].
            if (n.IsZero()) return "0";
            // Scale -3 is the smallest positional case: 0.0001 is written out, 0.00001 (scale -4)
            // becomes 1E-05.
            const bool scientific = n.scale > maxDigits || n.scale < -3;
            std::string body;
            if (scientific) {
                body += n.d[0];
                if (n.d.size() > 1) body += c.decimalSeparator + n.d.substr(1);
                body += (letter == 'g' || letter == 'r') ? 'e' : 'E';
                body += Exponent(n.scale - 1, 2, true, c);
            } else {
                // Exactly the decimals needed for the remaining digits: "125" with scale 1 needs
                // 2, while 1200 would need -2 and gets none.
                const int decimals = std::max(0, static_cast<int>(n.d.size()) - n.scale);
                body = FixedBody(n, decimals, false, c);
            }
            return Signed(n, body, c);
        }
        case 'C':
            throw FormatError("Format: the currency format is not supported");
        default:
            throw FormatError("Format: unknown numeric format \"" + std::string(1, letter) + "\"");
    }
}

// Custom numeric formats ------------------------------------------------------------------

std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        if (ch == '\\') {
            ++i;
        } else if (ch == '\'' || ch == '"') {
            const size_t end = format.find(ch, i + 1);
            i = end == std::string_view::npos ? format.size() : end;
        } else if (ch == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
            if (sections.size() == 2) break;  // a third section takes the rest
        }
    }
    sections.push_back(format.substr(std::min(start, format.size())));
    return sections;
}

// More than one byte long in UTF-8, so the scanners compare the whole sequence and then step over
// all of it.
constexpr std::string_view kPerMille = "\u2030";

// What one pass over a section finds before any digit is printed. "#,##0.0#" gives intPlaces 4,
// firstZero 3, fracPlaces 2, lastZeroFrac 1 and grouping.
struct SectionInfo {
    int intPlaces = 0;
    int firstZero = -1;  // index of the first '0' among the integer places
    int fracPlaces = 0;
    int lastZeroFrac = 0;  // fraction places up to and including the last '0'
    bool grouping = false;
    int thousands = 0;  // divisions by 1000
    int percent = 0;
    int perMille = 0;
    bool scientific = false;
};

// Length of an exponent specifier (E0, e+00, E-0) at i, or 0.
size_t ExponentLength(std::string_view s, size_t i) {
    if (s[i] != 'E' && s[i] != 'e') return 0;
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const size_t digits = j;
    while (j < s.size() && s[j] == '0') ++j;
    return j > digits ? j - i : 0;
}

// Escapes and quotes are skipped by the same rules as in FormatSection. The two must agree, since
// FormatSection lines the digits up using the places counted here.
SectionInfo Analyze(std::string_view s) {
    SectionInfo info;
    bool fraction = false;
    // The meaning of a comma depends on what follows. Another integer place makes it grouping; the
    // point, the exponent or the end makes it a division by 1000. "#,##0," does both: 1234567 is
    // scaled to 1235 and grouped.
    int pendingCommas = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch == '0' || ch == '#') {
            if (fraction) {
                ++info.fracPlaces;
                if (ch == '0') info.lastZeroFrac = info.fracPlaces;
            } else {
                if (pendingCommas > 0) info.grouping = true;
                pendingCommas = 0;
                if (ch == '0' && info.firstZero < 0) info.firstZero = info.intPlaces;
                ++info.intPlaces;
            }
        } else if (ch == ',') {
            if (!fraction && info.intPlaces > 0) ++pendingCommas;
        } else if (ch == '.') {
            if (!fraction) {
                fraction = true;
                info.thousands += pendingCommas;
                pendingCommas = 0;
            }
        } else if (ch == '%') {
            ++info.percent;
        } else if (s.compare(i, kPerMille.size(), kPerMille) == 0) {
            ++info.perMille;
            i += kPerMille.size() - 1;
        } else if (const size_t e = ExponentLength(s, i); e > 0 && !info.scientific) {
            info.scientific = true;
            if (!fraction) info.thousands += pendingCommas;
            pendingCommas = 0;
            i += e - 1;
        } else if (ch == '\\') {
            ++i;
        } else if (ch == '\'' || ch == '"') {
            const size_t end = s.find(ch, i + 1);
            i = end == std::string_view::npos ? s.size() : end;
        }
    }
    if (!fraction) info.thousands += pendingCommas;
    return info;
}

// Formats |n| with one section; `withSign` puts the culture's minus sign in front of a
// negative non-zero result.
std::string FormatSection(Digits n, std::string_view s, const SectionInfo& info, bool withSign,
                          const CultureData& c, bool& roundedToZero) {
    // Scaling moves the decimal point only, so it is exact, and repeated symbols add up. 0.5 with
    // "0%" goes from scale 0 to 2 and prints 50.
    if (!n.IsZero()) n.scale += 2 * info.percent + 3 * info.perMille - 3 * info.thousands;
    int exponent = 0;
    // The mantissa gets as many integer digits as the section has places, at least one. 12345 with
    // "00.0E+0" is rounded to "123", then exponent = 5 - 2 = 3 and scale 2 give 12.3E+3. Rounding
    // comes first because a carry changes the scale.
    if (info.scientific) {
        const int intDigits = std::max(info.intPlaces, 1);
        RoundAt(n, intDigits + info.fracPlaces);
        if (!n.IsZero()) {
            exponent = n.scale - intDigits;
            n.scale = intDigits;
        }
    } else {
        RoundToFraction(n, info.fracPlaces);
    }
    // Tells FormatCustomNumber that a third section applies, also when a small non-zero value was
    // rounded away.
    roundedToZero = n.IsZero();

    // Places after the first '0' are mandatory too: "#0##" needs three digits. Without a '0' the
    // integer part may be empty, so 0.5 with "#.##" gives ".5".
    const int minInt = info.firstZero >= 0 ? info.intPlaces - info.firstZero : 0;
    std::string integer = IntegerPart(n);
    if (static_cast<int>(integer.size()) < minInt)
        integer.insert(0, static_cast<size_t>(minInt) - integer.size(), '0');
    std::string fractionDigits = FractionPart(n, info.fracPlaces);
    // Only zeros in the optional '#' places after the last '0' go: with "0.0#", 1.5 yields "50"
    // then "5", and 1 yields "00" then "0".
    while (static_cast<int>(fractionDigits.size()) > info.lastZeroFrac &&
           fractionDigits.back() == '0')
        fractionDigits.pop_back();

    std::string out;
    // Goes ahead of the whole section, literal text included: -5 with "$0" gives "-$5".
    if (withSign && n.negative && !n.IsZero()) out += c.negativeSign;
    const int total = static_cast<int>(integer.size());
    int intSeen = 0;
    int fracSeen = 0;
    bool fraction = false;
    bool exponentDone = false;
    auto emitDigit = [&](int pos) {
        out += integer[static_cast<size_t>(pos)];
        if (info.grouping && IsGroupBoundary(total - pos - 1, c)) out += c.groupSeparator;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if ((ch == '0' || ch == '#') && !fraction) {
            // Lines the integer digits up with the places from the right, so literals between
            // places keep their position. 12345 with "0-00" starts at pos 2: the two extra digits
            // come out first, then the result is 123-45. A negative pos is a place with no digit
            // and prints nothing.
            const int pos = total - info.intPlaces + intSeen;
            if (intSeen == 0)
                for (int p = 0; p < pos; ++p) emitDigit(p);  // digits beyond the places
            if (pos >= 0) emitDigit(pos);
            ++intSeen;
        } else if ((ch == '0' || ch == '#') && fraction) {
            if (fracSeen < static_cast<int>(fractionDigits.size()))
                out += fractionDigits[static_cast<size_t>(fracSeen)];
            ++fracSeen;
        } else if (ch == '.' && !fraction) {
            // Later points fall through to the literal branch. The separator is left out when no
            // fraction digits remain, so 5 with "0.##" prints "5".
            fraction = true;
            // With no integer places (".00") the integer digits still show.
            if (info.intPlaces == 0 && total > 0)
                for (int p = 0; p < total; ++p) emitDigit(p);
            if (!fractionDigits.empty()) out += c.decimalSeparator;
        } else if (ch == ',') {
            // grouping or scaling, already applied
        } else if (ch == '%') {
            out += c.percentSymbol;
        } else if (s.compare(i, kPerMille.size(), kPerMille) == 0) {
            out += c.perMilleSymbol;
            i += kPerMille.size() - 1;
        } else if (const size_t e = ExponentLength(s, i); e > 0 && !exponentDone) {
            exponentDone = true;
            // "E+0" shows a plus on non-negative exponents; "E0" and "E-0" show only a minus.
            const bool plus = s[i + 1] == '+';
            const int zeros =
                static_cast<int>(e) - 1 - ((s[i + 1] == '+' || s[i + 1] == '-') ? 1 : 0);
            out += ch;
            out += Exponent(exponent, zeros, plus, c);
            i += e - 1;
        } else if (ch == '\\') {
            // A backslash at the very end has nothing to escape and prints nothing.
            if (i + 1 < s.size()) out += s[++i];
        } else if (ch == '\'' || ch == '"') {
            const size_t end = s.find(ch, i + 1);
            const size_t stop = end == std::string_view::npos ? s.size() : end;
            out.append(s.substr(i + 1, stop - i - 1));
            i = stop;
        } else {
            out += ch;
        }
    }
    return out;
}

// The first section is the default, the second serves negative values and the third results that
// come out as zero.
std::string FormatCustomNumber(const Number& v, std::string_view format, const CultureData& c) {
    const std::vector<std::string_view> sections = SplitSections(format);
    Digits n = v.digits;
    const bool negative = n.negative && !n.IsZero();
    std::string_view section = sections[0];
    bool withSign = true;
    // The negative section supplies its own marking, so no minus is added: -5 with "0;(0)" gives
    // "(5)". If it is empty, the first section is used with the sign.
    if (negative && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        withSign = false;
    }
    bool zero = false;
    std::string out = FormatSection(n, section, Analyze(section), withSign, c, zero);
    // Decided after formatting, since rounding settles it: 0.04 with "0.0;(0.0);none" prints
    // "none" and the earlier text is dropped.
    if (zero && sections.size() >= 3) {
        bool ignored = false;
        out = FormatSection(Digits{}, sections[2], Analyze(sections[2]), false, c, ignored);
    }
    return out;
}

}  // namespace

// Reduces the argument to a Number, then picks the formatter. NaN and the infinities return their
// culture symbols before the format is looked at, so even an invalid format does not throw for
// them.
std::string FormatNumber(const FormatArg& value, std::string_view format, const CultureData& c) {
    Number v;
    switch (value.GetType()) {
        case FormatArg::Type::Signed: {
            const int64_t s = value.Signed();
            v.negative = s < 0;
            // Negated as unsigned, because the lowest int64_t has no positive counterpart; its
            // magnitude comes out as 2^63.
            v.magnitude = v.negative ? uint64_t(0) - static_cast<uint64_t>(s) : uint64_t(s);
            v.bits = value.Bits();
            v.digits = FromMagnitude(v.magnitude, v.negative);
            break;
        }
        case FormatArg::Type::Unsigned:
            v.magnitude = value.Unsigned();
            v.bits = value.Bits();
            v.digits = FromMagnitude(v.magnitude, false);
            break;
        case FormatArg::Type::Float:
        case FormatArg::Type::Double: {
            const double d =
                value.GetType() == FormatArg::Type::Float ? value.Float() : value.Double();
            if (std::isnan(d)) return c.nanSymbol;
            if (std::isinf(d)) return d > 0 ? c.positiveInfinity : c.negativeInfinity;
            if (value.GetType() == FormatArg::Type::Float) {
                v.kind = Number::Single;
                // Taken from the float itself: 0.1f yields "1", whereas its widened double would
                // yield the digits of 0.10000000149011612.
                v.digits = FromFloating(value.Float());
            } else {
                v.kind = Number::Double;
                v.digits = FromFloating(value.Double());
            }
            break;
        }
        default:
            return {};
    }
    if (format.empty()) return FormatStandardNumber(v, 'G', -1, c);
    char letter;
    int precision;
    // Standard formats are tried first, so a lone letter is never custom text: "k" throws as an
    // unknown format.
    if (ParseStandard(format, letter, precision))
        return FormatStandardNumber(v, letter, precision, c);
    return FormatCustomNumber(v, format, c);
}

}  // namespace engine::format_detail
