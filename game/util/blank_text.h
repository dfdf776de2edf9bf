#pragma once
// Whether a text holds nothing but Unicode white space.

#include <string_view>

namespace game {

// Empty, or only Unicode White_Space code points (UTF-8; bytes that are not UTF-8 are not
// blank).
bool IsBlank(std::string_view text);

}  // namespace game
