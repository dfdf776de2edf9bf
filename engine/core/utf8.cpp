/*
 * Walks UTF-8 text one code point at a time and encodes code points back to bytes. Checking,
 * UTF-16 counting and sanitizing all advance a byte index through the same inline decoder, which
 * calls in here just for bytes of 0x80 and above, so ill-formed input reads the same way in each.
 */
#include "engine/core/utf8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <climits>

namespace engine::utf8 {

char32_t detail::NextMultiByte(std::string_view s, std::size_t& i) {
    // ICU's macros take 32-bit offsets; longer texts are decoded in windows of that size.
    const std::size_t window = std::min<std::size_t>(s.size() - i, INT32_MAX);
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data() + i);
    int32_t at = 0;
    UChar32 c;
    // ICU sets c negative for an ill-formed sequence and still moves past at least one byte, so
    // the callers' loops end.
    U8_NEXT(bytes, at, static_cast<int32_t>(window), c);
    i += static_cast<std::size_t>(at);
    return c < 0 ? kReplacement : static_cast<char32_t>(c);
}

bool IsValid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        if (Next(s, i) == kReplacement) {
            // A real U+FFFD is three bytes; anything else that read as one was ill-formed.
            if (i - start != 3 || s.substr(start, 3) != "\xEF\xBF\xBD") return false;
        }
    }
    return true;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t Utf16Length(std::string_view s) {
    std::size_t units = 0;
    // Code points above U+FFFF take a surrogate pair: "a" followed by U+1F600 counts 3.
    for (std::size_t i = 0; i < s.size();) units += Next(s, i) > 0xFFFF ? 2 : 1;
    return units;
}

std::string Sanitized(std::string_view s) {
    std::string out;
    // A first guess: one bad byte becomes the three bytes of U+FFFD, so out may outgrow it.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) Append(out, Next(s, i));
    return out;
}

}  // namespace engine::utf8

namespace engine::ascii {

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ToLower(c);
    return out;
}

}  // namespace engine::ascii
