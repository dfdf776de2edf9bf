/*
 * Turns typed values into bytes and stores them through one of two routes. Encrypted calls end in
 * SetPlayerPrefs_ and GetPlayerPrefs_, which hash the key and run the cipher; plain calls go to
 * the store directly and check for a blank key themselves. Long, double and date-time share the
 * byte-array route, and bool shares the int route. The shared state is the store pointer,
 * consulted on each operation, so replacing the store affects the very next call.
 */
#include "game/persistence/encrypt_player_prefs.h"

#include <bit>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "game/persistence/encrypt.h"

namespace game {

namespace {

// Not owned. Null means the default store, which Store() looks up at the time of use.
engine::PreferenceStore* g_store = nullptr;

template <class T>
Bytes ToLittleEndian(T value) {
    // The copy below takes the bytes in native order, so a big-endian build must fail here rather
    // than write entries that other platforms misread. For example, the int 258 becomes 02 01 00
    // 00.
    static_assert(std::endian::native == std::endian::little, "stored forms are little-endian");
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Copies sizeof(T) bytes without checking the length, so callers must first make sure that the
// payload holds at least 4 or 8 bytes.
template <class T>
T FromLittleEndian(const Bytes& bytes) {
    T value{};
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

}  // namespace

engine::PreferenceStore& EncryptPlayerPrefs::Store() {
    return g_store ? *g_store : engine::PreferenceStore::Default();
}

void EncryptPlayerPrefs::SetStore(engine::PreferenceStore* store) {
    g_store = store;
}

// Remembers the raw pointer, not Store(), so a null "use the default" state comes back as null.
// Scopes may nest, but must end in reverse order, or an outer store is restored too early.
EncryptPlayerPrefs::ScopedStore::ScopedStore(engine::PreferenceStore& store) : previous_(g_store) {
    g_store = &store;
}

EncryptPlayerPrefs::ScopedStore::~ScopedStore() {
    g_store = previous_;
}

// Lets the JSON templates in the header report failures without the header depending on the log.
void EncryptPlayerPrefs::LogJsonFailure(std::string_view key, std::string_view what) {
    engine::Log::Info("EncryptPlayerPrefs JSON value of '" + std::string(key) +
                      "' failed: FormatError: " + std::string(what));
}

// --- the encrypted write and read ---------------------------------------------------------

void EncryptPlayerPrefs::SetPlayerPrefs_(std::string_view key, std::optional<ByteView> bytes) {
    // Each early return leaves an existing entry untouched. Writing empty text over "abc" in
    // encrypted mode thus keeps "abc"; use DeleteKey to clear a value.
    if (!bytes || bytes->empty() || IsBlankText(key)) return;
    const auto text = Encrypt::EncryptToString(bytes, key);
    if (!text || IsBlankText(*text)) return;
    const auto storeKey = Encrypt::GetHash(key);
    if (!storeKey || IsBlankText(*storeKey)) return;
    Store().SetString(*storeKey, *text);
}

std::optional<Bytes> EncryptPlayerPrefs::GetPlayerPrefs_(std::string_view key) {
    if (IsBlankText(key)) return std::nullopt;
    const auto storeKey = Encrypt::GetHash(key);
    if (!storeKey || IsBlankText(*storeKey)) return std::nullopt;
    auto& store = Store();
    // Leaving here keeps a missing entry out of the decryption step, so it is not reported as a
    // cipher failure.
    if (!store.HasKey(*storeKey)) return std::nullopt;
    // An entry of another type than text reads as missing.
    const auto text = store.GetString(*storeKey);
    if (!text || IsBlankText(*text)) return std::nullopt;
    auto payload = Encrypt::DecryptToBytes(std::optional<std::string_view>(*text), key);
    if (!payload || payload->empty()) return std::nullopt;
    return payload;
}

// --- writes -------------------------------------------------------------------------------

void EncryptPlayerPrefs::SetInt(std::string_view key, std::int32_t value, bool encrypt) {
    if (encrypt) {
        // The view points into a temporary that lives until the end of this full expression, so it
        // must be used within the call and not stored in a named view first.
        SetPlayerPrefs_(key, std::optional<ByteView>(ToLittleEndian(value)));
    } else if (!IsBlankText(key)) {
        Store().SetInt(key, value);
    }
}

void EncryptPlayerPrefs::SetFloat(std::string_view key, float value, bool encrypt) {
    if (encrypt) {
        SetPlayerPrefs_(key, std::optional<ByteView>(ToLittleEndian(value)));
    } else if (!IsBlankText(key)) {
        Store().SetFloat(key, value);
    }
}

void EncryptPlayerPrefs::SetBool(std::string_view key, bool value, bool encrypt) {
    SetInt(key, value ? 1 : 0, encrypt);
}

void EncryptPlayerPrefs::SetLong(std::string_view key, std::int64_t value, bool encrypt) {
    // Going through the byte array gives plain mode a text entry: 8 bytes become 12 Base64
    // characters.
    SetByteArray(key, std::optional<ByteView>(ToLittleEndian(value)), encrypt);
}

void EncryptPlayerPrefs::SetDouble(std::string_view key, double value, bool encrypt) {
    SetByteArray(key, std::optional<ByteView>(ToLittleEndian(value)), encrypt);
}

void EncryptPlayerPrefs::SetDateTime(std::string_view key, engine::DateTime value, bool encrypt) {
    // Must come before Ticks() is read, as the kind is not stored. A local 14:00 at UTC+2 is saved
    // as 12:00 and read back as 12:00 UTC.
    if (value.Kind() == engine::DateTimeKind::Local) value = value.ToUniversalTime();
    SetByteArray(key, std::optional<ByteView>(ToLittleEndian(value.Ticks())), encrypt);
}

void EncryptPlayerPrefs::SetString(std::string_view key, std::optional<std::string_view> value,
                                   bool encrypt) {
    if (!value) return;
    if (encrypt) {
        SetPlayerPrefs_(key, std::optional<ByteView>(AsBytes(*value)));
    } else if (!IsBlankText(key)) {
        Store().SetString(key, *value);
    }
}

void EncryptPlayerPrefs::SetByteArray(std::string_view key, std::optional<ByteView> value,
                                      bool encrypt) {
    if (!value) return;
    if (encrypt) {
        SetPlayerPrefs_(key, value);
    } else if (!IsBlankText(key)) {
        Store().SetString(key, Encrypt::ToBase64(*value));
    }
}

// --- reads --------------------------------------------------------------------------------

std::int32_t EncryptPlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue,
                                        bool encrypt) {
    if (!encrypt) return IsBlankText(key) ? defaultValue : Store().GetInt(key, defaultValue);
    const auto payload = GetPlayerPrefs_(key);
    // Only the length is checked, because entries carry no type. Text "hello" read as an int
    // passes and gives 1819043176, from its first four bytes 68 65 6C 6C.
    if (!payload || payload->size() < 4) return defaultValue;
    return FromLittleEndian<std::int32_t>(*payload);
}

float EncryptPlayerPrefs::GetFloat(std::string_view key, float defaultValue, bool encrypt) {
    if (!encrypt) return IsBlankText(key) ? defaultValue : Store().GetFloat(key, defaultValue);
    const auto payload = GetPlayerPrefs_(key);
    if (!payload || payload->size() < 4) return defaultValue;
    return FromLittleEndian<float>(*payload);
}

bool EncryptPlayerPrefs::GetBool(std::string_view key, bool defaultValue, bool encrypt) {
    // The default travels as 1 or 0 and any non-zero stored int counts as true.
    return GetInt(key, defaultValue ? 1 : 0, encrypt) != 0;
}

std::int64_t EncryptPlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue,
                                         bool encrypt) {
    // Asks for an absent default so that a missing entry and a short one both end at the length
    // check and give the caller's number.
    const auto bytes = GetByteArray(key, std::nullopt, encrypt);
    if (!bytes || bytes->size() < 8) return defaultValue;
    return FromLittleEndian<std::int64_t>(*bytes);
}

double EncryptPlayerPrefs::GetDouble(std::string_view key, double defaultValue, bool encrypt) {
    const auto bytes = GetByteArray(key, std::nullopt, encrypt);
    if (!bytes || bytes->size() < 8) return defaultValue;
    return FromLittleEndian<double>(*bytes);
}

engine::DateTime EncryptPlayerPrefs::GetDateTime(std::string_view key,
                                                 engine::DateTime defaultValue, bool encrypt) {
    const auto bytes = GetByteArray(key, std::nullopt, encrypt);
    if (!bytes || bytes->size() < 8) return defaultValue;
    const auto ticks = FromLittleEndian<std::int64_t>(*bytes);
    // Checked before the date-time is built, since eight arbitrary bytes can form any 64-bit
    // number, including negative ones.
    if (ticks < engine::DateTime::MinTicks || ticks > engine::DateTime::MaxTicks) {
        // Damaged or foreign data: a date-time cannot hold these ticks.
        engine::Log::Info("EncryptPlayerPrefs.GetDateTime of '" + std::string(key) +
                          "' failed: ArgumentOutOfRangeError: ticks " + std::to_string(ticks) +
                          " are outside the range of a date-time");
        return defaultValue;
    }
    return engine::DateTime(ticks, engine::DateTimeKind::Utc);
}

std::optional<std::string> EncryptPlayerPrefs::GetString(std::string_view key,
                                                         std::optional<std::string> defaultValue,
                                                         bool encrypt) {
    if (!encrypt) {
        if (IsBlankText(key)) return defaultValue;
        auto stored = Store().GetString(key);
        // Stored empty text is returned as it is in plain mode; only an absent entry gives the
        // default.
        return stored ? stored : defaultValue;
    }
    const auto payload = GetPlayerPrefs_(key);
    if (!payload) return defaultValue;
    return std::string(AsText(*payload));
}

std::optional<Bytes> EncryptPlayerPrefs::GetByteArray(std::string_view key,
                                                      std::optional<Bytes> defaultValue,
                                                      bool encrypt) {
    if (encrypt) {
        auto payload = GetPlayerPrefs_(key);
        return payload ? payload : defaultValue;
    }
    if (IsBlankText(key)) return defaultValue;
    const auto text = Store().GetString(key);
    if (!text || IsBlankText(*text)) return defaultValue;
    std::string error;
    auto bytes = Encrypt::FromBase64(*text, &error);
    if (!bytes) {
        engine::Log::Info("EncryptPlayerPrefs.GetByteArray of '" + std::string(key) +
                          "' failed: FormatError: " + error);
        return defaultValue;
    }
    // An empty array reads as the default, which matches encrypted mode, where a payload has at
    // least one byte.
    if (bytes->empty()) return defaultValue;
    return bytes;
}

// --- keys ---------------------------------------------------------------------------------

bool EncryptPlayerPrefs::HasKey(std::string_view key, bool encrypt) {
    if (IsBlankText(key)) return false;
    if (!encrypt) return Store().HasKey(key);
    const auto storeKey = Encrypt::GetHash(key);
    return storeKey && Store().HasKey(*storeKey);
}

// The result says whether an entry was removed, not whether the flush reached the disk. Call
// Save() when that matters.
bool EncryptPlayerPrefs::DeleteKey(std::string_view key, bool save, bool encrypt) {
    if (IsBlankText(key)) return false;
    std::string storeKey(key);
    if (encrypt) {
        auto hash = Encrypt::GetHash(key);
        if (!hash) return false;
        storeKey = std::move(*hash);
    }
    auto& store = Store();
    if (!store.DeleteKey(storeKey)) return false;
    if (save) store.Flush();
    return true;
}

bool EncryptPlayerPrefs::Save() {
    return Store().Flush();
}

std::optional<std::string> EncryptPlayerPrefs::GetEncryptedKey(std::string_view key) {
    return Encrypt::GetHash(key);
}

// Decrypts the entry to measure it, so the count is of value bytes, not stored text: an int gives
// 4 and a long 8.
int EncryptPlayerPrefs::GetEncryptedBytesLength(std::string_view key) {
    const auto payload = GetPlayerPrefs_(key);
    return payload ? static_cast<int>(payload->size()) : 0;
}

}  // namespace game
