#include "engine/platform/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/platform/culture_data.h"

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits of a number: value = 0.d1d2d3... x 10^scale, no leading or trailing zeros
// (zero has no digits).

struct Digits {
    bool negative = false;
    std::string d;
    int scale = 0;
    bool IsZero() const { return d.empty(); }
};

void Normalize(Digits& n) {
    while (!n.d.empty() && n.d.back() == '0') n.d.pop_back();
    if (n.d.empty()) n.scale = 0;
}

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
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    for (char c : text.substr(0, e))
        if (c != '.') n.d += c;
    const size_t first = n.d.find_first_not_of('0');
    if (first == std::string::npos) return Digits{};
    n.d.erase(0, first);
    n.scale = exponent + 1;
    Normalize(n);
    return n;
}

// Keeps `keep` leading digits, rounding half away from zero.
void RoundAt(Digits& n, int keep) {
    if (keep >= static_cast<int>(n.d.size())) return;
    if (keep < 0) {
        n.d.clear();
        Normalize(n);
        return;
    }
    const bool up = n.d[static_cast<size_t>(keep)] >= '5';
    n.d.resize(static_cast<size_t>(keep));
    if (up) {
        while (!n.d.empty() && n.d.back() == '9') n.d.pop_back();
        if (n.d.empty()) {
            n.d = "1";
            n.scale += 1;
        } else {
            n.d.back() = static_cast<char>(n.d.back() + 1);
        }
    }
    Normalize(n);
}

void RoundToFraction(Digits& n, int fractionDigits) {
    RoundAt(n, n.scale + fractionDigits);
}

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
    const int secondary = c.secondaryGroupSize > 0 ? c.secondaryGroupSize : primary;
    return (remaining - primary) % secondary == 0;
}

std::string Grouped(const std::string& digits, const CultureData& c) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        if (IsGroupBoundary(n - i - 1, c)) out += c.groupSeparator;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Numbers

struct Number {
    enum Kind { Integer, Single, Double } kind = Integer;
    Digits digits;
    uint64_t magnitude = 0;  // integers
    bool negative = false;   // integers
    int bits = 64;           // integers
};

bool ParseStandard(std::string_view format, char& letter, int& precision) {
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

std::string Signed(const Digits& n, std::string body, const CultureData& c) {
    if (n.negative && !n.IsZero()) return c.negativeSign + body;
    return body;
}

std::string Exponent(int exponent, int minDigits, bool alwaysSign, const CultureData& c) {
    std::string out;
    if (exponent < 0) {
        out += c.negativeSign;
    } else if (alwaysSign) {
        out += c.positiveSign;
    }
    std::string digits = std::to_string(exponent < 0 ? -static_cast<int64_t>(exponent) : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

std::string FixedBody(const Digits& n, int decimals, bool grouping, const CultureData& c) {
    std::string integer = IntegerPart(n);
    if (integer.empty()) integer = "0";
    std::string out = grouping ? Grouped(integer, c) : integer;
    if (decimals > 0) out += c.decimalSeparator + FractionPart(n, decimals);
    return out;
}

std::string FormatStandardNumber(const Number& v, char letter, int precision,
                                 const CultureData& c) {
    Digits n = v.digits;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    switch (upper) {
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
            if (!n.IsZero()) n.scale += 2;
            RoundToFraction(n, decimals);
            std::string body = c.percentPrefix + FixedBody(n, decimals, true, c) + c.percentSuffix;
            return Signed(n, body, c);
        }
        case 'E': {
            const int decimals = precision >= 0 ? precision : 6;
            RoundAt(n, decimals + 1);
            std::string body(1, n.IsZero() ? '0' : n.d[0]);
            if (decimals > 0) {
                body += c.decimalSeparator;
                for (int i = 1; i <= decimals; ++i)
                    body += i < static_cast<int>(n.d.size()) ? n.d[static_cast<size_t>(i)] : '0';
            }
            body += letter;
            body += Exponent(n.IsZero() ? 0 : n.scale - 1, 3, true, c);
            return Signed(n, body, c);
        }
        case 'G':
        case 'R': {
            int maxDigits;
            if (upper == 'G' && precision > 0) {
                RoundAt(n, precision);
                maxDigits = precision;
            } else if (v.kind == Number::Integer) {
                maxDigits = std::max<int>(static_cast<int>(n.d.size()), n.scale);
            } else {
                maxDigits =
                    std::max<int>(static_cast<int>(n.d.size()), v.kind == Number::Single ? 7 : 15);
            }
            if (n.IsZero()) return "0";
            const bool scientific = n.scale > maxDigits || n.scale < -3;
            std::string body;
            if (scientific) {
                body += n.d[0];
                if (n.d.size() > 1) body += c.decimalSeparator + n.d.substr(1);
                body += (letter == 'g' || letter == 'r') ? 'e' : 'E';
                body += Exponent(n.scale - 1, 2, true, c);
            } else {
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

constexpr std::string_view kPerMille = "\u2030";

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

SectionInfo Analyze(std::string_view s) {
    SectionInfo info;
    bool fraction = false;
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
    if (!n.IsZero()) n.scale += 2 * info.percent + 3 * info.perMille - 3 * info.thousands;
    int exponent = 0;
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
    roundedToZero = n.IsZero();

    const int minInt = info.firstZero >= 0 ? info.intPlaces - info.firstZero : 0;
    std::string integer = IntegerPart(n);
    if (static_cast<int>(integer.size()) < minInt)
        integer.insert(0, static_cast<size_t>(minInt) - integer.size(), '0');
    std::string fractionDigits = FractionPart(n, info.fracPlaces);
    while (static_cast<int>(fractionDigits.size()) > info.lastZeroFrac &&
           fractionDigits.back() == '0')
        fractionDigits.pop_back();

    std::string out;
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
            const bool plus = s[i + 1] == '+';
            const int zeros =
                static_cast<int>(e) - 1 - ((s[i + 1] == '+' || s[i + 1] == '-') ? 1 : 0);
            out += ch;
            out += Exponent(exponent, zeros, plus, c);
            i += e - 1;
        } else if (ch == '\\') {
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

std::string FormatCustomNumber(const Number& v, std::string_view format, const CultureData& c) {
    const std::vector<std::string_view> sections = SplitSections(format);
    Digits n = v.digits;
    const bool negative = n.negative && !n.IsZero();
    std::string_view section = sections[0];
    bool withSign = true;
    if (negative && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        withSign = false;
    }
    bool zero = false;
    std::string out = FormatSection(n, section, Analyze(section), withSign, c, zero);
    if (zero && sections.size() >= 3) {
        bool ignored = false;
        out = FormatSection(Digits{}, sections[2], Analyze(sections[2]), false, c, ignored);
    }
    return out;
}

std::string FormatNumber(const FormatArg& value, std::string_view format, const CultureData& c) {
    Number v;
    switch (value.GetType()) {
        case FormatArg::Type::Signed: {
            const int64_t s = value.Signed();
            v.negative = s < 0;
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
    if (ParseStandard(format, letter, precision))
        return FormatStandardNumber(v, letter, precision, c);
    return FormatCustomNumber(v, format, c);
}

// ---------------------------------------------------------------------------------------------
// Dates

const CultureData& InvariantData() {
    return Culture::Invariant().Data();
}

void AppendNumber(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// The local zone's offset from UTC at a wall time, in minutes.
int64_t LocalOffsetMinutes(DateTime local) {
    const DateTime utc = DateTime::SpecifyKind(local, DateTimeKind::Local).ToUniversalTime();
    return (local.Ticks() - utc.Ticks()) / TimeSpan::TicksPerMinute;
}

void AppendOffset(std::string& out, int64_t minutes, int style) {
    out += minutes < 0 ? '-' : '+';
    const int64_t m = minutes < 0 ? -minutes : minutes;
    AppendNumber(out, m / 60, style == 1 ? 1 : 2);
    if (style >= 3) {
        out += ':';
        AppendNumber(out, m % 60, 2);
    }
}

// Whether the pattern has a day-of-month number, which selects genitive month names.
bool HasDayNumber(std::string_view f) {
    for (size_t i = 0; i < f.size(); ++i) {
        const char ch = f[i];
        if (ch == '\\') {
            ++i;
        } else if (ch == '\'' || ch == '"') {
            const size_t end = f.find(ch, i + 1);
            i = end == std::string_view::npos ? f.size() : end;
        } else if (ch == 'd') {
            size_t run = 1;
            while (i + run < f.size() && f[i + run] == 'd') ++run;
            if (run <= 2) return true;
            i += run - 1;
        }
    }
    return false;
}

std::string FormatCustomDate(DateTime dt, std::string_view f, const CultureData& c) {
    std::string out;
    const bool genitive = HasDayNumber(f);
    const int64_t fraction = dt.Ticks() % TimeSpan::TicksPerSecond;
    for (size_t i = 0; i < f.size();) {
        const char ch = f[i];
        size_t run = 1;
        while (i + run < f.size() && f[i + run] == ch) ++run;
        const int r = static_cast<int>(run);
        switch (ch) {
            case 'd':
                if (r <= 2) {
                    AppendNumber(out, dt.Day(), r);
                } else {
                    const int dow = static_cast<int>(dt.DayOfWeek());
                    out += r == 3 ? c.abbreviatedDayNames[dow] : c.dayNames[dow];
                }
                break;
            case 'f':
            case 'F': {
                if (r > 7) throw FormatError("Format: too many fraction digits");
                std::string digits = std::to_string(fraction);
                digits.insert(0, 7 - digits.size(), '0');
                digits.resize(run);
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 'g':
                out += c.eraName;
                break;
            case 'h': {
                const int h = dt.Hour() % 12;
                AppendNumber(out, h == 0 ? 12 : h, std::min(r, 2));
                break;
            }
            case 'H':
                AppendNumber(out, dt.Hour(), std::min(r, 2));
                break;
            case 'K':
                if (dt.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (dt.Kind() == DateTimeKind::Local) {
                    AppendOffset(out, LocalOffsetMinutes(dt), 3);
                }
                break;
            case 'm':
                AppendNumber(out, dt.Minute(), std::min(r, 2));
                break;
            case 'M': {
                const int m = dt.Month() - 1;
                if (r <= 2) {
                    AppendNumber(out, m + 1, r);
                } else if (r == 3) {
                    out +=
                        genitive ? c.abbreviatedMonthGenitiveNames[m] : c.abbreviatedMonthNames[m];
                } else {
                    out += genitive ? c.monthGenitiveNames[m] : c.monthNames[m];
                }
                break;
            }
            case 's':
                AppendNumber(out, dt.Second(), std::min(r, 2));
                break;
            case 't': {
                const std::string& designator = dt.Hour() < 12 ? c.amDesignator : c.pmDesignator;
                if (r >= 2) {
                    out += designator;
                } else if (!designator.empty()) {
                    // The first character, whole in UTF-8.
                    size_t len = 1;
                    while (len < designator.size() &&
                           (static_cast<unsigned char>(designator[len]) & 0xC0) == 0x80)
                        ++len;
                    out += designator.substr(0, len);
                }
                break;
            }
            case 'y':
                if (r <= 2) {
                    AppendNumber(out, dt.Year() % 100, r);
                } else {
                    AppendNumber(out, dt.Year(), r);
                }
                break;
            case 'z': {
                const int64_t minutes = dt.Kind() == DateTimeKind::Utc ? 0 : LocalOffsetMinutes(dt);
                AppendOffset(out, minutes, std::min(r, 3));
                break;
            }
            case ':':
                out += c.timeSeparator;
                run = 1;
                break;
            case '/':
                out += c.dateSeparator;
                run = 1;
                break;
            case '\'':
            case '"': {
                size_t j = i + 1;
                while (j < f.size() && f[j] != ch) {
                    if (f[j] == '\\' && j + 1 < f.size()) ++j;
                    out += f[j++];
                }
                run = j + 1 - i;
                break;
            }
            case '%':
                run = 1;
                break;
            case '\\':
                if (i + 1 < f.size()) out += f[i + 1];
                run = 2;
                break;
            default:
                out += ch;
                run = 1;
                break;
        }
        i += run;
    }
    return out;
}

std::string FormatDate(DateTime dt, std::string_view format, const CultureData& c) {
    if (format.empty()) format = "G";
    if (format.size() > 1) return FormatCustomDate(dt, format, c);
    auto toUtc = [](DateTime d) {
        return d.Kind() == DateTimeKind::Local ? d.ToUniversalTime() : d;
    };
    switch (format[0]) {
        case 'd':
            return FormatCustomDate(dt, c.shortDatePattern, c);
        case 'D':
            return FormatCustomDate(dt, c.longDatePattern, c);
        case 'f':
            return FormatCustomDate(dt, c.longDatePattern + " " + c.shortTimePattern, c);
        case 'F':
            return FormatCustomDate(dt, c.longDatePattern + " " + c.longTimePattern, c);
        case 'g':
            return FormatCustomDate(dt, c.shortDatePattern + " " + c.shortTimePattern, c);
        case 'G':
            return FormatCustomDate(dt, c.shortDatePattern + " " + c.longTimePattern, c);
        case 'm':
        case 'M':
            return FormatCustomDate(dt, c.monthDayPattern, c);
        case 't':
            return FormatCustomDate(dt, c.shortTimePattern, c);
        case 'T':
            return FormatCustomDate(dt, c.longTimePattern, c);
        case 'y':
        case 'Y':
            return FormatCustomDate(dt, c.yearMonthPattern, c);
        case 's':
            return FormatCustomDate(dt, "yyyy'-'MM'-'dd'T'HH':'mm':'ss", InvariantData());
        case 'u':
            return FormatCustomDate(toUtc(dt), "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", InvariantData());
        case 'U':
            return FormatCustomDate(dt.ToUniversalTime(),
                                    c.longDatePattern + " " + c.longTimePattern, c);
        case 'o':
        case 'O':
            return FormatCustomDate(dt, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK",
                                    InvariantData());
        case 'r':
        case 'R':
            return FormatCustomDate(toUtc(dt), "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'",
                                    InvariantData());
        default:
            throw FormatError("Format: unknown date-time format \"" + std::string(format) + "\"");
    }
}

// ---------------------------------------------------------------------------------------------
// Composite formatting

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string ToString(const FormatArg& value, std::string_view format, const Culture& culture) {
    const CultureData& c = culture.Data();
    switch (value.GetType()) {
        case FormatArg::Type::Null:
            return {};
        case FormatArg::Type::Bool:
            return value.Bool() ? "True" : "False";
        case FormatArg::Type::Text:
            return std::string(value.Text());
        case FormatArg::Type::DateTime:
            return FormatDate(value.DateTime(), format, c);
        case FormatArg::Type::TimeSpan:
            return value.TimeSpan().ToString(format.empty() ? "c" : format, c.decimalSeparator);
        default:
            return FormatNumber(value, format, c);
    }
}

std::string ToString(const FormatArg& value, std::string_view format) {
    return ToString(value, format, Culture::Current());
}

std::string FormatArgs(const Culture& culture, std::string_view format,
                       std::span<const FormatArg> args) {
    std::string out;
    const size_t n = format.size();
    auto bad = [&](const char* why) {
        return FormatError(std::string("Format: ") + why + " in \"" + std::string(format) + "\"");
    };
    for (size_t i = 0; i < n;) {
        const char ch = format[i];
        if (ch == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw bad("unmatched '}'");
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        auto skipBlanks = [&] {
            while (i < n && format[i] == ' ') ++i;
        };
        auto readNumber = [&](size_t& value) {
            const size_t start = i;
            value = 0;
            while (i < n && format[i] >= '0' && format[i] <= '9' && i - start < 7)
                value = value * 10 + static_cast<size_t>(format[i++] - '0');
            return i > start;
        };
        size_t index = 0;
        if (!readNumber(index)) throw bad("missing argument index");
        skipBlanks();
        long alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            skipBlanks();
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            size_t width = 0;
            if (!readNumber(width)) throw bad("missing alignment");
            alignment = left ? -static_cast<long>(width) : static_cast<long>(width);
            skipBlanks();
        }
        std::string itemFormat;
        if (i < n && format[i] == ':') {
            ++i;
            while (i < n) {
                if (format[i] == '}') {
                    if (i + 1 < n && format[i + 1] == '}') {
                        itemFormat += '}';
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (format[i] == '{') {
                    if (i + 1 < n && format[i + 1] == '{') {
                        itemFormat += '{';
                        i += 2;
                        continue;
                    }
                    throw bad("'{' inside a format item");
                }
                itemFormat += format[i++];
            }
        }
        if (i >= n || format[i] != '}') throw bad("unterminated format item");
        ++i;
        if (index >= args.size()) throw bad("argument index out of range");
        std::string text = ToString(args[index], itemFormat, culture);
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t length = CodePoints(text);
        if (length < width) {
            if (alignment > 0) out.append(width - length, ' ');
            out += text;
            if (alignment < 0) out.append(width - length, ' ');
        } else {
            out += text;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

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

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

template <typename F>
std::optional<F> ParseFloating(std::string_view text, const CultureData& c) {
    std::string_view s = Trim(text);
    if (s.empty()) return std::nullopt;
    if (EqualsIgnoreCase(s, c.nanSymbol) || EqualsIgnoreCase(s, "NaN"))
        return std::numeric_limits<F>::quiet_NaN();
    const bool negative = ConsumeSign(s, c);
    if (EqualsIgnoreCase(s, c.positiveInfinity) || EqualsIgnoreCase(s, "Infinity") ||
        s == "\u221E") {
        const F inf = std::numeric_limits<F>::infinity();
        return negative ? -inf : inf;
    }
    // Rewritten in the invariant form for from_chars.
    std::string plain;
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
            if (exponent < 100000) exponent = exponent * 10 + (s.front() - '0');
            s.remove_prefix(1);
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (!s.empty()) return std::nullopt;
    F value{};
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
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

std::optional<int64_t> ParseInt64(std::string_view text, const Culture& culture) {
    std::string_view s = Trim(text);
    const bool negative = ConsumeSign(s, culture.Data());
    if (s.empty()) return std::nullopt;
    uint64_t magnitude = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        if (magnitude > (uint64_t(1) << 63) / 10) return std::nullopt;
        magnitude = magnitude * 10 + static_cast<uint64_t>(ch - '0');
        if (magnitude > (uint64_t(1) << 63)) return std::nullopt;
    }
    if (!negative && magnitude > uint64_t(INT64_MAX)) return std::nullopt;
    return negative ? static_cast<int64_t>(uint64_t(0) - magnitude)
                    : static_cast<int64_t>(magnitude);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseInt64(text, Culture::Current());
}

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

std::optional<float> ParseFloat(std::string_view text, const Culture& culture) {
    return ParseFloating<float>(text, culture.Data());
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseFloat(text, Culture::Current());
}

}  // namespace engine
