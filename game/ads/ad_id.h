#pragma once
// Release unit ids are kept scrambled in the scene: "<hex>/<hex>", the publisher and unit
// numbers each XORed with a key. The scrambling tool (tools/adid) uses the same keys.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::AdId {

inline constexpr std::uint64_t PubIDKey = 0x5A17C3E98B24D061ull;
inline constexpr std::uint64_t UnitIDKey = 0x2F8E61B0C7D9435Aull;
inline constexpr char EncryptIDSplit = '/';

// The network's fixed prefix of every plain unit id.
std::string_view IDHead();

// "<IDHead><publisher>/<unit>" from its scrambled form; empty when malformed.
std::optional<std::string> DecryptID(std::string_view scrambled);
// The scrambled form of a plain id; empty when it does not have the network's shape.
std::optional<std::string> EncryptID(std::string_view plain);

}  // namespace game::AdId
