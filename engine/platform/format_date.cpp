// Standard and custom date-time formats.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/culture_data.h"
#include "engine/platform/format_internal.h"

namespace engine::format_detail {

namespace {

const CultureData& InvariantData() {
    return Culture::Invariant().Data();
}

// The width is a minimum: 7 with width 2 gives "07", but 2024 with width 2 stays "2024". Zeros go
// in front of the whole text, sign included, so callers pass magnitudes.
void AppendNumber(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// The local zone's offset from UTC at a wall time, in minutes.
int64_t LocalOffsetMinutes(DateTime local) {
    // SpecifyKind makes the conversion treat the value as local whatever kind it carried. Local
    // minus UTC is positive east of Greenwich, so 09:00 against 00:00 gives 540.
    const DateTime utc = DateTime::SpecifyKind(local, DateTimeKind::Local).ToUniversalTime();
    return (local.Ticks() - utc.Ticks()) / TimeSpan::TicksPerMinute;
}

void AppendOffset(std::string& out, int64_t minutes, int style) {
    // The sign comes from the total, since the hour part alone would lose it: -30 minutes in style
    // 3 gives "-00:30". Styles 1 and 2 write hours only, as "-5" or "-05" for -300.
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
    // Escaped and quoted text is skipped so that a literal d does not count. Runs of three or more
    // are weekday names, so "dddd MMMM" returns false and "d MMMM" returns true.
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
            // One less than the run, because the loop's own increment adds the last step.
            i += run - 1;
        }
    }
    return false;
}

// Walks the pattern by runs of one repeated character, where the run length selects the form of
// the field. The run is also how far the scan advances, so cases that consume a different amount,
// such as separators and literals, overwrite it before the end of the loop.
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
                    // Both name tables start at Sunday, so the day of the week is used directly as
                    // the index.
                    out += r == 3 ? c.abbreviatedDayNames[dow] : c.dayNames[dow];
                }
                break;
            case 'f':
            case 'F': {
                // This limit has to come before the resize below, which would otherwise extend the
                // seven digits with null characters.
                if (r > 7) throw FormatError("Format: too many fraction digits");
                std::string digits = std::to_string(fraction);
                // Leading zeros restore the place value: 1230 ticks become "0001230". The resize
                // then truncates without rounding, so 1239999 under "fff" gives "123".
                digits.insert(0, 7 - digits.size(), '0');
                digits.resize(run);
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // When "F" leaves no digits, the point already written is taken back, so
                    // "ss.FFF" on a whole second gives "05" and not "05.".
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 'g':
                out += c.eraName;
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                const int h = dt.Hour() % 12;
                AppendNumber(out, h == 0 ? 12 : h, std::min(r, 2));
                break;
            }
            case 'H':
                AppendNumber(out, dt.Hour(), std::min(r, 2));
                break;
            case 'K':
                // A value that is neither UTC nor local writes nothing, so its text claims no
                // offset.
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
                    // Stops at the next byte that starts a character, so a multi-byte designator
                    // is not split. An empty designator writes nothing.
                    while (len < designator.size() &&
                           (static_cast<unsigned char>(designator[len]) & 0xC0) == 0x80)
                        ++len;
                    out += designator.substr(0, len);
                }
                break;
            }
            case 'y':
                // Up to two letters keep the last two digits of the year: 2005 gives "5" for "y"
                // and "05" for "yy". Longer runs write the full year, padded to the run length.
                if (r <= 2) {
                    AppendNumber(out, dt.Year() % 100, r);
                } else {
                    AppendNumber(out, dt.Year(), r);
                }
                break;
            case 'z': {
                // UTC is handled apart because LocalOffsetMinutes would relabel the value as local
                // and return the device's offset.
                const int64_t minutes = dt.Kind() == DateTimeKind::Utc ? 0 : LocalOffsetMinutes(dt);
                AppendOffset(out, minutes, std::min(r, 3));
                break;
            }
            case ':':
                out += c.timeSeparator;
                // Consumes one character even in a longer run, so "::" writes the culture's
                // separator twice.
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
                    // A backslash inside quotes takes the next character literally, which lets the
                    // quote character itself appear.
                    if (f[j] == '\\' && j + 1 < f.size()) ++j;
                    out += f[j++];
                }
                // Covers both quotes. With no closing quote this moves one past the end of the
                // pattern, which still ends the loop.
                run = j + 1 - i;
                break;
            }
            case '%':
                // The percent sign writes nothing. It makes a lone specifier two characters long,
                // so "%d" reaches this function as a day number instead of meaning the short date.
                run = 1;
                break;
            case '\\':
                if (i + 1 < f.size()) out += f[i + 1];
                // Skips the backslash and the character it escapes, so a doubled backslash writes
                // one. A trailing backslash writes nothing.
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

}  // namespace

std::string FormatDate(DateTime dt, std::string_view format, const CultureData& c) {
    if (format.empty()) format = "G";
    // Length alone separates the two notations: one character is a standard format, anything
    // longer is a custom pattern.
    if (format.size() > 1) return FormatCustomDate(dt, format, c);
    // Converts only values marked local; those of unspecified kind keep their clock time and are
    // labelled as UTC by the "u" and "R" patterns. The "U" format instead calls ToUniversalTime
    // for every kind.
    auto toUtc = [](DateTime d) {
        return d.Kind() == DateTimeKind::Local ? d.ToUniversalTime() : d;
    };
    switch (format[0]) {
        case 'd':
            // Culture patterns go directly to the custom formatter, so even a one-character
            // pattern would not be taken for a standard format.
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
            // The separators are quoted so that they are written as they stand, and the invariant
            // data keeps the text the same under every culture.
            return FormatCustomDate(dt, "yyyy'-'MM'-'dd'T'HH':'mm':'ss", InvariantData());
        case 'u':
            return FormatCustomDate(toUtc(dt), "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", InvariantData());
        case 'U':
            return FormatCustomDate(dt.ToUniversalTime(),
                                    c.longDatePattern + " " + c.longTimePattern, c);
        case 'o':
        case 'O':
            // Lowercase "f" keeps all seven fraction digits, trailing zeros included, and "K"
            // records the kind as "Z", an offset or nothing.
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

}  // namespace engine::format_detail
