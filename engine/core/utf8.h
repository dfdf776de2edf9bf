#pragma once
// The one UTF-8 decoder and encoder of the engine and the game, and the ASCII case helpers.
//
// The rule is the strict one of the Unicode standard: overlong forms, surrogates (U+D800..DFFF)
// and values past U+10FFFF are not UTF-8. Where text is read for showing or typing, each
// ill-formed sequence reads as one U+FFFD: the longest prefix of a sequence that could still
// have been valid is replaced as a whole ("\xE3\x81" is one U+FFFD), any other bad byte alone.
// Where text is stored (preference keys and values), ill-formed text is refused instead.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

namespace detail {
char32_t NextMultiByte(std::string_view s, std::size_t& i);
}  // namespace detail

// The code point at byte `i` of `s`, moving `i` past it; U+FFFD for an ill-formed sequence.
// `i` must be below s.size().
inline char32_t Next(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {  // most text: no call
        ++i;
        return b;
    }
    return detail::NextMultiByte(s, i);
}

// Whether `s` is well-formed UTF-8 throughout.
bool IsValid(std::string_view s);

// Appends the encoding of `cp`; a surrogate or a value past U+10FFFF appends U+FFFD.
void Append(std::string& out, char32_t cp);

// The number of UTF-16 code units `s` takes, each ill-formed sequence counted as U+FFFD.
std::size_t Utf16Length(std::string_view s);

// `s` with every ill-formed sequence replaced by U+FFFD.
std::string Sanitized(std::string_view s);

// Whether byte `b` continues a multi-byte sequence (10xxxxxx).
constexpr bool IsContinuation(char b) {
    return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}

}  // namespace engine::utf8

namespace engine::ascii {

// Case changes of the 26 ASCII letters only, whatever the C locale says; other bytes stay.
constexpr char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    return true;
}
std::string ToLower(std::string_view s);

}  // namespace engine::ascii
