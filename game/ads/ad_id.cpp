/*
 * Turns plain ad unit ids into their scrambled form and back. XOR with the same key undoes itself,
 * so both directions parse two numbers, apply the keys and print them, differing only in number
 * base and in the network prefix. Malformed input gives nullopt, never a partial id.
 */
#include "game/ads/ad_id.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/platform/ads_sdk.h"

namespace game::AdId {

namespace {

// Digits of `base` only, no sign or prefix, fitting 64 bits.
std::optional<std::uint64_t> ParseNumber(std::string_view text, int base) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(c))
                       : !std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // A value beyond 64 bits is reported through ec, so it is rejected instead of wrapping.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string_view IDHead() { return engine::ads::Network::kUnitIdHead; }

std::optional<std::string> DecryptID(std::string_view scrambled) {
    const auto split = scrambled.find(EncryptIDSplit);
    if (split == std::string_view::npos) return std::nullopt;
    const std::string_view first = scrambled.substr(0, split);
    const std::string_view second = scrambled.substr(split + 1);
    // Exactly one separator is allowed; a missing one was refused above.
    if (second.find(EncryptIDSplit) != std::string_view::npos) return std::nullopt;
    const auto pub = ParseNumber(first, 16);
    const auto unit = ParseNumber(second, 16);
    if (!pub || !unit) return std::nullopt;
    return std::string(IDHead()) + std::to_string(*pub ^ PubIDKey) + "/" +
           std::to_string(*unit ^ UnitIDKey);
}

std::optional<std::string> EncryptID(std::string_view plain) {
    // substr clamps to the text's length, so an id shorter than the prefix simply compares
    // unequal.
    if (plain.substr(0, IDHead().size()) != IDHead()) return std::nullopt;
    plain.remove_prefix(IDHead().size());
    const auto split = plain.find('/');
    if (split == std::string_view::npos) return std::nullopt;
    const auto pub = ParseNumber(plain.substr(0, split), 10);
    // A second slash would land in this part and fail the digit check.
    const auto unit = ParseNumber(plain.substr(split + 1), 10);
    if (!pub || !unit) return std::nullopt;
    // The longest result is two 16-digit numbers, the slash and the terminator: 34 characters.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%llx/%llx",
                  static_cast<unsigned long long>(*pub ^ PubIDKey),
                  static_cast<unsigned long long>(*unit ^ UnitIDKey));
    return std::string(buffer);
}

}  // namespace game::AdId
