/*
 * Binds an integer preference component to its encrypted entry, with the key resolved by GetKey()
 * on each call.
 */
#include "game/persistence/prefs_int_encrypted.h"

#include <cstring>

#include "game/persistence/encrypt_player_prefs.h"

namespace game {
std::int32_t PrefsIntEncrypted::Get(std::int32_t defaultValue) {
    return EncryptPlayerPrefs::GetInt(GetKey(), defaultValue, true);
}

void PrefsIntEncrypted::Set(std::int32_t value) {
    // Zero is still four bytes, so it is stored and not dropped as an empty payload.
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);  // little-endian, as SetInt stores it
    EncryptPlayerPrefs::SetPlayerPrefs_(GetKey(), std::optional<ByteView>(bytes));
}

}  // namespace game
