#include "game/util/csharp_extension.h"

namespace game {

engine::DateTime CSharpExtension::AddNoException(engine::DateTime dateTime, engine::TimeSpan span) {
    return dateTime.AddSaturating(span);
}

std::optional<std::vector<std::uint8_t>> CSharpExtension::ToByteArray(
    const std::optional<std::vector<bool>>& bits) {
    if (!bits) return std::nullopt;
    std::vector<std::uint8_t> bytes((bits->size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits->size(); ++i)
        if ((*bits)[i]) bytes[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    return bytes;
}

std::optional<std::vector<bool>> CSharpExtension::ToBitArray(
    const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) return std::nullopt;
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

bool CSharpExtension::IsNullOrWhiteSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c;
        std::size_t len;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            return false;  // not UTF-8: certainly not blank
        }
        if (i + len > text.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) return false;
            c = (c << 6) | (cont & 0x3F);
        }
        if (!IsWhiteSpaceCodePoint(c)) return false;
        i += len;
    }
    return true;
}

bool CSharpExtension::IsNullOrWhiteSpace(const std::optional<std::string>& text) {
    return !text || IsNullOrWhiteSpace(std::string_view(*text));
}

}  // namespace game
