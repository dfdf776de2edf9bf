/*
 * Stateless value conversions: a saturating date sum, a two-way packing of bits into bytes, and a
 * blank test for UTF-8 text. Both packing directions use the same bit order, so a change to one
 * must be matched in the other.
 */
#include "game/util/csharp_extension.h"

#include "engine/core/utf8.h"

namespace game {

engine::DateTime CSharpExtension::AddNoException(engine::DateTime dateTime, engine::TimeSpan span) {
    return dateTime.AddSaturating(span);
}

std::optional<std::vector<std::uint8_t>> CSharpExtension::ToByteArray(
    const std::optional<std::vector<bool>>& bits) {
    if (!bits) return std::nullopt;
    // Rounds up so that a partial last byte gets room: 9 bits give (9 + 7) / 8 = 2 bytes, 0 bits
    // give none.
    std::vector<std::uint8_t> bytes((bits->size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits->size(); ++i)
        if ((*bits)[i]) bytes[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    return bytes;
}

std::optional<std::vector<bool>> CSharpExtension::ToBitArray(
    const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) return std::nullopt;
    // The length is a multiple of 8, so 9 bits packed by ToByteArray come back as 16, the last
    // seven false.
    std::vector<bool> bits(bytes->size() * 8);
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = ((*bytes)[i / 8] >> (i % 8)) & 1u;
    return bits;
}

namespace {
// Unicode White_Space.
bool IsWhiteSpaceCodePoint(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}
}  // namespace

// Next moves i past the code point it reads, hence the loop without an increment. Empty text is
// blank.
bool CSharpExtension::IsNullOrWhiteSpace(std::string_view text) {
    // Bytes that are not UTF-8 read as U+FFFD, which is not blank.
    for (std::size_t i = 0; i < text.size();)
        if (!IsWhiteSpaceCodePoint(engine::utf8::Next(text, i))) return false;
    return true;
}

bool CSharpExtension::IsNullOrWhiteSpace(const std::optional<std::string>& text) {
    return !text || IsNullOrWhiteSpace(std::string_view(*text));
}

}  // namespace game
