#pragma once
// The key-value preference store: typed entries (int, float, text) kept in memory and written
// to one file by Flush. Unflushed changes are lost if the process dies; a flush replaces the
// file atomically, so a crash never leaves half a file. A file that cannot be read is moved
// aside (never deleted), logged, and the store starts empty; a file with some damaged entries
// keeps the others, and a copy of it as it was is kept aside.
//
// File format: JSON, {"format": "quorrel-preferences", "version": 1, "entries": {key: entry}}
// where an entry is {"int": n}, {"float": x} (non-finite values as "NaN", "Infinity",
// "-Infinity") or {"text": "..."} ({"textHex": "..."} for bytes that are not UTF-8). Keys
// must be UTF-8.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PreferenceType { Int, Float, Text };

class PreferenceStore {
  public:
    // The file name of the default store inside the data directory.
    static constexpr const char* kFileName = "preferences.json";

    // A store bound to no file: it holds entries in memory until Load binds it.
    PreferenceStore() = default;
    // Bound to `path`; the file is read on first access.
    explicit PreferenceStore(std::filesystem::path path);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The game's store, in Application::DataDirectory(), bound when first used.
    static PreferenceStore& Default();
    // Drops the default store (unflushed changes included) so the next Default() binds anew.
    static void ResetDefault();

    enum class OnCorrupt { MoveAside, Keep };
    // Binds to `path` and reads it now, replacing what is in memory. A missing file gives an
    // empty store and true. A file that cannot be read or parsed gives an empty store and
    // false; it is renamed to "<name>.corrupt-<UTC yyyyMMddHHmmss>" unless `onCorrupt` is Keep
    // (for tools that only look). A file with damaged entries gives the entries that read and
    // false; it is copied to that name (unless Keep), and the next flush drops the damaged ones.
    bool Load(const std::filesystem::path& path, OnCorrupt onCorrupt = OnCorrupt::MoveAside);
    const std::filesystem::path& Path() const { return path_; }

    bool HasKey(std::string_view key);
    // True when there was an entry to remove.
    bool DeleteKey(std::string_view key);
    void DeleteAll();

    // A value of another type than asked counts as missing.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::optional<std::string> GetString(std::string_view key);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    std::optional<PreferenceType> TypeOf(std::string_view key);
    std::vector<std::string> Keys();  // in key order

    // A set replaces any entry under the key, whatever its type. A key that is not UTF-8 is
    // refused with a log line.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Writes the file if anything changed since the last load or flush (a temporary file in
    // the same directory, synced, renamed over the old one, then the directory synced).
    // False, with a log line, when the write failed; the old file is then untouched and the
    // changes stay pending for the next flush. A store bound to no file only clears its
    // pending flag.
    bool Flush();
    bool HasUnsavedChanges() const { return dirty_; }

    // For tests: make the given step of the next flushes fail as the system would.
    enum class FlushStep { None, Open, Write, Sync, Rename };
    void SetFailingStepForTests(FlushStep step) { failingStep_ = step; }

  private:
    using Value = std::variant<int32_t, float, std::string>;

    void EnsureLoaded();
    bool Set(std::string_view key, Value value);
    std::string Serialize() const;
    bool WriteAtomically(const std::string& contents);

    std::filesystem::path path_;
    bool loaded_ = false;
    bool dirty_ = false;
    FlushStep failingStep_ = FlushStep::None;
    std::map<std::string, Value, std::less<>> entries_;
};

}  // namespace engine
