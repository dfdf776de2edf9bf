#include "game/util/blank_text.h"

#include "engine/core/utf8.h"

namespace game {
namespace {

// Unicode White_Space.
bool IsWhiteSpaceCodePoint(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

bool IsBlank(std::string_view text) {
    // Bytes that are not UTF-8 read as U+FFFD, which is not blank.
    for (std::size_t i = 0; i < text.size();)
        if (!IsWhiteSpaceCodePoint(engine::utf8::Next(text, i))) return false;
    return true;
}

}  // namespace game
