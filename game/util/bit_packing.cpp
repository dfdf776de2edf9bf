/*
 * Both functions use the same bit order, so a round trip keeps each bit at its index.
 */
#include "game/util/bit_packing.h"

namespace game::bit_packing {

std::vector<std::uint8_t> ToBytes(const std::vector<bool>& bits) {
    std::vector<std::uint8_t> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) bytes[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    return bytes;
}

std::vector<bool> ToBits(const std::vector<std::uint8_t>& bytes) {
    // The bit count is not stored: 9 bits come back as 16, the last 7 false.
    std::vector<bool> bits(bytes.size() * 8);
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (bytes[i / 8] >> (i % 8)) & 1u;
    return bits;
}

}  // namespace game::bit_packing
