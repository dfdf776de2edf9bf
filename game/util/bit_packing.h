#pragma once
// Bits packed eight to a byte, least significant first.

#include <cstdint>
#include <vector>

namespace game::bit_packing {

// Bit i goes to byte i / 8 at bit i % 8; the last byte is padded with zeros.
std::vector<std::uint8_t> ToBytes(const std::vector<bool>& bits);
// Eight bits per byte, least significant first.
std::vector<bool> ToBits(const std::vector<std::uint8_t>& bytes);

}  // namespace game::bit_packing
