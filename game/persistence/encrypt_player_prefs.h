#pragma once
// The game's one persistent key-value store: typed values over the platform preference store,
// in an encrypted mode (the default, used by all of the game) or a plain one.
//
// Encrypted mode: the entry of `key` is stored under GetHash(key) (32 upper-case hexadecimal
// digits of the MD5 of the key) as a text entry holding the Base64 of the cipher text of the
// value's bytes, with the plain key as the password. No header, version or checksum. The byte
// forms (little-endian) are: int, float, bool 4 bytes (bool as the int 1 or 0); long, double
// and date-time 8 bytes (date-times as UTC ticks); text its UTF-8; byte arrays themselves;
// anything else the UTF-8 of its JSON text. Reads accept longer payloads and use the first 4
// or 8 bytes; a date-time always reads back with kind UTC.
//
// Plain mode: the entry is stored under `key`; ints, bools and floats are native entries,
// texts and JSON native text entries, and longs, doubles, date-times and byte arrays text
// entries holding the Base64 of their bytes.
//
// Values are not cached, but the cipher keeps each key's derived key and vector (one PBKDF2 of
// 1000 iterations, about a millisecond on a desktop: bench/game/persistence), so only the
// first encrypted read or write of a key in a process pays for it. No setter flushes: call
// Save().
//
// Missing, damaged (bad Base64, wrong padding, wrong key) or too short entries read as the
// default; Base64 and cipher failures leave one information-log line, a missing entry none.
// A blank key (empty or only white space) writes nothing and reads the default.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/date_time.h"
#include "game/persistence/bytes.h"

namespace engine {
class PreferenceStore;
}

namespace game {

class EncryptPlayerPrefs {
  public:
    // The store the class works on: PreferenceStore::Default() unless replaced (the save-data
    // tool works on a file it was given; tests on a store of their own).
    static engine::PreferenceStore& Store();
    // Null restores the default store. The store must outlive its use here.
    static void SetStore(engine::PreferenceStore* store);
    class ScopedStore {
      public:
        explicit ScopedStore(engine::PreferenceStore& store);
        ~ScopedStore();
        ScopedStore(const ScopedStore&) = delete;
        ScopedStore& operator=(const ScopedStore&) = delete;

      private:
        engine::PreferenceStore* previous_;
    };

    static void SetInt(std::string_view key, std::int32_t value, bool encrypt = true);
    static void SetFloat(std::string_view key, float value, bool encrypt = true);
    static void SetBool(std::string_view key, bool value, bool encrypt = true);
    static void SetLong(std::string_view key, std::int64_t value, bool encrypt = true);
    static void SetDouble(std::string_view key, double value, bool encrypt = true);
    // A local value is converted to UTC first; other kinds keep their ticks.
    static void SetDateTime(std::string_view key, engine::DateTime value, bool encrypt = true);
    // An empty text writes nothing in encrypted mode (an empty payload is never stored); an
    // absent text writes nothing in either mode.
    static void SetString(std::string_view key, std::optional<std::string_view> value,
                          bool encrypt = true);
    // Empty bytes write nothing in encrypted mode; absent bytes nothing in either mode.
    static void SetByteArray(std::string_view key, std::optional<ByteView> value,
                             bool encrypt = true);
    template <class T>
    static void SetJson(std::string_view key, const T& value, bool encrypt = true);
    // int, float, text, byte array, bool, long, double, date-time, else JSON.
    template <class T>
    static void Set(std::string_view key, const T& value, bool encrypt = true);

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0,
                               bool encrypt = true);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f, bool encrypt = true);
    static bool GetBool(std::string_view key, bool defaultValue = false, bool encrypt = true);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0,
                                bool encrypt = true);
    static double GetDouble(std::string_view key, double defaultValue = 0.0, bool encrypt = true);
    static engine::DateTime GetDateTime(std::string_view key,
                                        engine::DateTime defaultValue = engine::DateTime(),
                                        bool encrypt = true);
    static std::optional<std::string> GetString(
        std::string_view key, std::optional<std::string> defaultValue = std::nullopt,
        bool encrypt = true);
    static std::optional<Bytes> GetByteArray(std::string_view key,
                                             std::optional<Bytes> defaultValue = std::nullopt,
                                             bool encrypt = true);
    template <class T>
    static T GetJson(std::string_view key, T defaultValue, bool encrypt = true);
    template <class T>
    static T Get(std::string_view key, T defaultValue, bool encrypt = true);

    static bool HasKey(std::string_view key, bool encrypt = true);
    // False when there is no entry; otherwise removes it (and flushes when `save`).
    static bool DeleteKey(std::string_view key, bool save = false, bool encrypt = true);
    // Flushes the store; false (already logged by the store) when the file could not be
    // written.
    static bool Save();

    static std::optional<std::string> GetEncryptedKey(std::string_view key);
    // Length of the decrypted payload of the encrypted entry; 0 when absent or unreadable.
    static int GetEncryptedBytesLength(std::string_view key);

    // The encrypted write and read that every encrypted operation goes through. The write
    // does nothing for a blank key, absent or empty bytes, or a cipher failure; the read gives
    // absent for a blank key, a missing or blank entry, or a payload that does not decrypt to
    // at least one byte.
    static void SetPlayerPrefs_(std::string_view key, std::optional<ByteView> bytes);
    static std::optional<Bytes> GetPlayerPrefs_(std::string_view key);

  private:
    // Literals and string views count as text too, so Set("key", "name") stores the name
    // rather than its JSON form.
    template <class T>
    static constexpr bool IsText = std::is_same_v<T, std::optional<std::string>> ||
                                   std::is_convertible_v<const T&, std::string_view>;
    template <class T>
    static constexpr bool IsByteArray =
        std::is_same_v<T, Bytes> || std::is_same_v<T, std::optional<Bytes>>;
    static void LogJsonFailure(std::string_view key, std::string_view what);
};

template <class T>
void EncryptPlayerPrefs::SetJson(std::string_view key, const T& value, bool encrypt) {
    std::string text;
    try {
        text = nlohmann::json(value).dump();
    } catch (const nlohmann::json::exception& e) {
        LogJsonFailure(key, e.what());
        return;
    }
    SetString(key, text, encrypt);
}

template <class T>
T EncryptPlayerPrefs::GetJson(std::string_view key, T defaultValue, bool encrypt) {
    const auto text = GetString(key, std::nullopt, encrypt);
    if (!text || IsBlankText(*text)) return defaultValue;
    const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        LogJsonFailure(key, "the stored text is not JSON");
        return defaultValue;
    }
    if (json.is_null()) return defaultValue;
    try {
        return json.get<T>();
    } catch (const nlohmann::json::exception& e) {
        LogJsonFailure(key, e.what());
        return defaultValue;
    }
}

template <class T>
void EncryptPlayerPrefs::Set(std::string_view key, const T& value, bool encrypt) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        SetInt(key, value, encrypt);
    } else if constexpr (std::is_same_v<T, float>) {
        SetFloat(key, value, encrypt);
    } else if constexpr (IsText<T>) {
        SetString(key, std::optional<std::string_view>(value), encrypt);
    } else if constexpr (IsByteArray<T>) {
        SetByteArray(key, std::optional<ByteView>(value), encrypt);
    } else if constexpr (std::is_same_v<T, bool>) {
        SetBool(key, value, encrypt);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        SetLong(key, value, encrypt);
    } else if constexpr (std::is_same_v<T, double>) {
        SetDouble(key, value, encrypt);
    } else if constexpr (std::is_same_v<T, engine::DateTime>) {
        SetDateTime(key, value, encrypt);
    } else {
        SetJson(key, value, encrypt);
    }
}

template <class T>
T EncryptPlayerPrefs::Get(std::string_view key, T defaultValue, bool encrypt) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return GetInt(key, defaultValue, encrypt);
    } else if constexpr (std::is_same_v<T, float>) {
        return GetFloat(key, defaultValue, encrypt);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return GetString(key, std::move(defaultValue), encrypt);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return *GetString(key, std::move(defaultValue), encrypt);
    } else if constexpr (std::is_same_v<T, std::optional<Bytes>>) {
        return GetByteArray(key, std::move(defaultValue), encrypt);
    } else if constexpr (std::is_same_v<T, Bytes>) {
        return *GetByteArray(key, std::move(defaultValue), encrypt);
    } else if constexpr (std::is_same_v<T, bool>) {
        return GetBool(key, defaultValue, encrypt);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return GetLong(key, defaultValue, encrypt);
    } else if constexpr (std::is_same_v<T, double>) {
        return GetDouble(key, defaultValue, encrypt);
    } else if constexpr (std::is_same_v<T, engine::DateTime>) {
        return GetDateTime(key, defaultValue, encrypt);
    } else {
        return GetJson<T>(key, std::move(defaultValue), encrypt);
    }
}

}  // namespace game
