#include "game/persistence/bytes.h"

namespace game {

namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

bool IsBlankText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (!IsWhiteSpace(lead)) return false;
            ++i;
            continue;
        }
        // Every non-ASCII white space is two or three bytes long; anything else (including a
        // malformed sequence) is a visible character for this test.
        const std::size_t length = lead >= 0xE0 ? 3 : 2;
        if (lead < 0xC2 || lead >= 0xF0 || i + length > text.size()) return false;
        char32_t c = lead & (length == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!IsWhiteSpace(c)) return false;
        i += length;
    }
    return true;
}

}  // namespace game
