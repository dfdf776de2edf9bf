#pragma once
// Byte arrays of the persistence layer. Absent is not empty: results that may be missing are
// std::optional<Bytes>, inputs that may be missing are std::optional<ByteView>.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace game {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The test "absent, empty or only white space" used for keys and stored texts: white space is
// Unicode's White_Space set, read from UTF-8.
bool IsBlankText(std::string_view text);

}  // namespace game
