/*
 * Loads the identifier from encrypted storage, or makes a new one when the stored text fails
 * validation. The constructor goes through SetValue, so loading and setting follow the same rule.
 */
#include "game/records/ranking_uid.h"

#include <array>
#include <cstdint>
#include <random>

#include "game/persistence/encrypt_player_prefs.h"
#include "game/util/csharp_extension.h"

namespace game {

RankingUid::RankingUid() { SetValue(EncryptPlayerPrefs::GetString(Key_)); }

void RankingUid::SetValue(const std::optional<std::string>& value) {
    _uid = value.value_or(std::string{});
    // A value just loaded is already in storage, so a valid one is not written back.
    if (Validate(value)) return;
    _uid = Create();
    EncryptPlayerPrefs::SetString(Key_, _uid);
}

std::string RankingUid::Create() {
    // 16 random bytes read as eight little-endian 16-bit words.
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t r = device();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    std::array<int, 8> indices{};
    std::string uid;
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned word = bytes[2 * i] | (static_cast<unsigned>(bytes[2 * i + 1]) << 8);
        // Example: bytes 0x10 and 0x27 form 0x2710 = 10000, and 10000 % 62 = 18 selects ENC62[18].
        indices[i] = static_cast<int>(word % 62);
        uid.push_back(ENC62[static_cast<std::size_t>(indices[i])]);
    }
    const auto check = ranking::UidCheckChars(indices);
    uid.push_back(check[0]);
    uid.push_back(check[1]);
    return uid;
}

bool RankingUid::Validate(const std::optional<std::string>& uid) {
    // The blank test comes first, so a missing value is never dereferenced.
    return !CSharpExtension::IsNullOrWhiteSpace(uid) && ranking::IsValidUid(*uid);
}

}  // namespace game
