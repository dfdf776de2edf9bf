/*
 * Turns single values into text by choosing a formatter from the argument's type, and expands
 * composite strings by scanning them once from left to right. Literal bytes are copied straight to
 * the output, while a brace item is parsed into an index, a padding width and an item format
 * before its argument goes through the same conversion as a single value. Nothing is returned for
 * a malformed string, because the first error throws and discards the partial output.
 */
#include "engine/platform/format.h"

#include "engine/platform/culture_data.h"
#include "engine/platform/format_internal.h"

namespace engine {

using format_detail::FormatDate;
using format_detail::FormatNumber;

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte "é"
// counts as one and padding lines up by character.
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
            // An empty format must be replaced by "c" here, whereas the date and number formatters
            // receive it unchanged.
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
    // Builds the error without throwing it, so each call site shows its own throw.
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
            // At most seven digits are taken, so the value stays within 9999999 and cannot
            // overflow. An eighth digit is left unread and ends as an unterminated item.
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
                    // Pairs are matched from the left, so "{0:N0}}}" yields the item format "N0}"
                    // and the last brace closes the item.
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
        // Checked only once the item is fully parsed, so a syntax error is reported ahead of a bad
        // index.
        if (index >= args.size()) throw bad("argument index out of range");
        std::string text = ToString(args[index], itemFormat, culture);
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t length = CodePoints(text);
        // Text is padded but never cut: "abc" with alignment -8 gains five trailing spaces, and
        // text of eight or more characters passes unchanged.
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

}  // namespace engine
