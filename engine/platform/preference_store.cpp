/*
 * Loads typed preferences from a JSON file into a sorted map, serves them from memory and writes
 * them back as one replaced file. Accessors and setters first go through EnsureLoaded, which reads
 * the bound file at most once. Changes only touch the map and raise dirty_; Flush then turns the
 * map into text with Serialize and hands it to WriteAtomically. Load and Serialize mirror each
 * other, so a change to how an entry is written needs a matching change in EntryValue. Load never
 * leaves the store unusable: damage costs the affected entries or, at worst, all of them, and is
 * logged.
 */
#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/application.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Serialize writes this name and Load demands it, so changing it makes existing files fail as "not
// a preference file".
constexpr const char* kFormatName = "quorrel-preferences";
// Load accepts exactly this number, so raising it turns away files written before unless Load
// learns to read both.
constexpr int kFormatVersion = 1;

// Two lowercase digits per byte, high half first: byte 195 gives 195 >> 4 = 12 and 195 & 15 = 3,
// so "c3".
std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) {
        // Plain char may be signed; without the cast a byte above 127 would give a negative index
        // into kDigits.
        const auto u = static_cast<unsigned char>(b);
        out += kDigits[u >> 4];
        out += kDigits[u & 15];
    }
    return out;
}

// The inverse of ToHex, also taking uppercase digits. Empty input gives an empty string; an odd
// length or a non-digit gives nothing.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // The end check catches a pair that is only half hex: "4g" parses as 4 without an error
        // but stops after one character.
        if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

// The float as the shortest decimal that reads back as the same float, when a double of that
// decimal also does (so the file says 0.1, not 0.10000000149011612).
Json FloatToJson(float value) {
    // JSON has no literals for non-finite numbers, so they travel as strings that FloatFromJson
    // knows. The sign and payload of a NaN are not kept.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // Without a precision, to_chars gives the fewest digits that identify the float: 0.1f gives
    // "0.1", where widening to double would print 0.10000000149011612.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = static_cast<double>(value);
    if (error == std::errc()) {
        double parsed = 0;
        std::from_chars(buffer, end, parsed);
        // The decimal is used only if going through double lands on the same float; otherwise the
        // exactly widened value stays. The sign is compared apart because -0 == 0 holds.
        if (static_cast<float>(parsed) == value && std::signbit(parsed) == std::signbit(value))
            shortest = parsed;
    }
    return shortest;
}

// Accepts any JSON number, whole ones included, so a hand-written 1 reads as 1.0f. Strings other
// than the three spellings FloatToJson writes are refused.
std::optional<float> FloatFromJson(const Json& j) {
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::nanf("");
    if (s == "Infinity") return INFINITY;
    if (s == "-Infinity") return -INFINITY;
    return std::nullopt;
}

// One entry of the file, or absent with the reason in `why`.
std::optional<std::variant<int32_t, float, std::string>> EntryValue(const Json& entry,
                                                                    std::string& why) {
    // The single member's name is the type and its value the payload. The size check also
    // guarantees that begin() below points at a member.
    if (!entry.is_object() || entry.size() != 1) {
        why = "bad entry";
        return std::nullopt;
    }
    const std::string& type = entry.begin().key();
    const Json& value = entry.begin().value();
    if (type == "int") {
        // The parser holds non-negative integers as unsigned and negative ones as signed, so each
        // kind is compared in its own type. 2147483648 takes the unsigned branch and is refused;
        // 3.0 is no integer at all and counts as a bad int.
        const bool fits = value.is_number_integer() &&
                          (value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t{INT32_MAX}
                                                      : value.get<int64_t>() >= INT32_MIN &&
                                                            value.get<int64_t>() <= INT32_MAX);
        // The reason is set before the outcome is known, here and in the branches below; it means
        // something only when nothing is returned.
        why = value.is_number_integer() ? "int out of range" : "bad int";
        if (fits) return static_cast<int32_t>(value.get<int64_t>());
    } else if (type == "float") {
        why = "bad float";
        if (std::optional<float> f = FloatFromJson(value)) return *f;
    } else if (type == "text") {
        why = "bad text";
        if (value.is_string()) return value.get<std::string>();
    } else if (type == "textHex") {
        why = "bad text";
        if (value.is_string())
            if (std::optional<std::string> bytes = FromHex(value.get_ref<const std::string&>()))
                return std::move(*bytes);
    } else {
        // Ends in "of" because Load appends the quoted key, giving: unknown type "bool" of
        // "volume".
        why = "unknown type \"" + type + "\" of";
    }
    return std::nullopt;
}

// Zero-padded fields from year down to second keep the names the same length, so they sort by
// time.
std::string CorruptSuffix() {
    const DateTime now = Clock::UtcNow();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, ".corrupt-%04d%02d%02d%02d%02d%02d", now.Year(),
                  now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
    return buffer;
}

// A free "<name>.corrupt-<UTC time>" beside `path`: two failures within a second must not
// overwrite the first kept file.
std::filesystem::path AsideName(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    target += CorruptSuffix();
    // The first try carries no number, the following ones end in -2, -3 and so on.
    for (int n = 2; std::filesystem::exists(target); ++n) {
        target = path;
        target += CorruptSuffix() + "-" + std::to_string(n);
    }
    return target;
}

// Keeps the file as it was under a free ".corrupt-" name: moved when nothing in it can be used,
// copied when only some entries are damaged and the others stay in use.
void KeepAside(const std::filesystem::path& path, const std::string& reason, bool move) {
    const std::filesystem::path target = AsideName(path);
    // The error-code overloads keep a failed move or copy from throwing out of Load; it only
    // changes the log line.
    std::error_code error;
    if (move)
        std::filesystem::rename(path, target, error);
    else
        std::filesystem::copy_file(path, target, error);
    const std::string what = "Preferences: " + path.string() +
                             (move ? " cannot be read (" : " has entries that cannot be read (") +
                             reason + ")";
    const std::string after =
        move ? "; starting with no preferences." : "; keeping the other entries.";
    if (error)
        Log::Error(what + " and could not be " + (move ? "moved" : "copied") +
                   " aside: " + error.message() + after);
    else
        Log::Error(what + "; kept as " + target.string() + after);
}

// Call it straight after the failing call. As an argument of the fail lambdas it runs before their
// logging, close and unlink can change errno.
std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

// Nothing is read here; loaded_ stays false, so the first access loads the file.
PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {}

namespace {
// The one slot shared by Default and ResetDefault, created on first use.
std::unique_ptr<PreferenceStore>& DefaultSlot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

PreferenceStore& PreferenceStore::Default() {
    auto& slot = DefaultSlot();
    // The data directory is asked for only while the slot is empty, so a changed directory takes
    // effect after ResetDefault. That call also ends the life of references returned from here.
    if (!slot) slot = std::make_unique<PreferenceStore>(Application::DataDirectory() / kFileName);
    return *slot;
}

void PreferenceStore::ResetDefault() {
    DefaultSlot().reset();
}

bool PreferenceStore::Load(const std::filesystem::path& path, OnCorrupt onCorrupt) {
    // EnsureLoaded passes path_ itself, so `path` may refer to this member and path_ must not
    // change further down.
    path_ = path;
    // Set before anything can fail: a failed load still counts as loaded, and later accesses do
    // not read and report the same file again.
    loaded_ = true;
    dirty_ = false;
    entries_.clear();

    std::error_code error;
    // An error from the check itself is not taken for a missing file; it falls through to the open
    // below, which reports it.
    if (!std::filesystem::exists(path, error) && !error) return true;  // first start

    // The exit for failures that cost the whole file. dirty_ stays false, so a flush straight
    // after a failed load writes nothing.
    auto fail = [&](const std::string& reason) {
        entries_.clear();
        if (onCorrupt == OnCorrupt::MoveAside) {
            KeepAside(path, reason, /*move=*/true);
        } else {
            Log::Error("Preferences: " + path.string() + " cannot be read (" + reason + ").");
        }
        return false;
    };

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(Errno("open"));
    std::ostringstream contents;
    // An empty file leaves the text empty, which the parser rejects, so it ends as "not JSON" and
    // not as a first start.
    contents << in.rdbuf();
    if (in.bad()) return fail("read error");

    // With exceptions off a syntax error comes back as a discarded value, tested next.
    const Json root = Json::parse(contents.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return fail("not JSON");
    if (!root.is_object() || root.value("format", "") != kFormatName)
        return fail("not a preference file");
    // The type is tested before the value is fetched, so a version given as "1" or 1.0 is refused
    // like an unknown number.
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() ||
        version->get<int64_t>() != kFormatVersion)
        return fail("unknown version");
    const auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_object()) return fail("no entries");

    // One damaged entry costs only itself.
    std::string damaged;
    for (const auto& [key, entry] : entries->items()) {
        // Reasons gather into one line for the log, such as: int out of range "volume", bad text
        // "name".
        std::string why;
        if (std::optional<Value> value = EntryValue(entry, why))
            entries_.emplace(key, std::move(*value));
        else
            damaged += (damaged.empty() ? "" : ", ") + why + " \"" + key + "\"";
    }
    if (damaged.empty()) return true;
    if (onCorrupt == OnCorrupt::MoveAside) {
        // The copy must be taken while the original is still at `path`, since the next flush
        // renames a new file over it. With Keep, dirty_ stays false and merely looking at a file
        // causes no write.
        KeepAside(path, damaged, /*move=*/false);
        dirty_ = true;  // the next flush writes the file without them
    } else {
        Log::Error("Preferences: " + path.string() + " has entries that cannot be read (" +
                   damaged + ").");
    }
    return false;
}

void PreferenceStore::EnsureLoaded() {
    // The result is dropped on purpose: Load has logged the failure and left a usable store, empty
    // or partial.
    if (!loaded_ && !path_.empty()) Load(path_);
    // Matters for a store without a path, which skips Load and simply starts empty.
    loaded_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) {
    EnsureLoaded();
    // The map's std::less<> compares string_view with string directly, so lookups build no
    // temporary string.
    return entries_.find(key) != entries_.end();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    EnsureLoaded();
    auto it = entries_.find(key);
    // Removing what is not there leaves dirty_ alone and so costs no file write.
    if (it == entries_.end()) return false;
    entries_.erase(it);
    dirty_ = true;
    return true;
}

void PreferenceStore::DeleteAll() {
    // Needed although everything goes: on a store not yet read the map would look empty, the call
    // would return early and the next access would bring the file's entries back.
    EnsureLoaded();
    if (entries_.empty()) return;
    entries_.clear();
    dirty_ = true;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
    EnsureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    // get_if gives null for another type and nothing is converted: after SetInt of 5, GetFloat
    // with default 1 returns 1.
    const auto* v = std::get_if<int32_t>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    EnsureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) {
    EnsureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    const auto* v = std::get_if<std::string>(&it->second);
    // An entry of another type looks the same to the caller as no entry; TypeOf tells them apart.
    if (v == nullptr) return std::nullopt;
    return *v;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> value = GetString(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

std::optional<PreferenceType> PreferenceStore::TypeOf(std::string_view key) {
    EnsureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    // Relies on PreferenceType listing its values in the order of the alternatives of Value: index
    // 0 is Int, 1 Float, 2 Text. Reordering either one breaks this cast.
    return static_cast<PreferenceType>(it->second.index());
}

// Returns copies in byte order of the keys, so a caller may delete entries while walking the list.
std::vector<std::string> PreferenceStore::Keys() {
    EnsureLoaded();
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_) keys.push_back(key);
    return keys;
}

// True means the store now holds the value, even if it held it before; false means the key was
// refused. The public setters ignore the result.
bool PreferenceStore::Set(std::string_view key, Value value) {
    EnsureLoaded();
    // The JSON library throws when it dumps a string that is not UTF-8, so one such key would make
    // every later Serialize fail. Text values need no check here because Serialize can write them
    // as hex.
    if (!utf8::IsValid(key)) {
        Log::Error("Preferences: refused a key that is not UTF-8 (" + ToHex(key) + ")");
        return false;
    }
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Floats compare by bits so that NaN and -0 count as values like any other.
        const bool same = it->second.index() == value.index() &&
                          (std::holds_alternative<float>(value)
                               ? std::memcmp(&std::get<float>(it->second), &std::get<float>(value),
                                             sizeof(float)) == 0
                               : it->second == value);
        // An equal value does not make the store dirty. Compared with ==, a NaN would count as
        // changed on every set, and a change from 0 to -0 would be missed. Int 1 replaced by float
        // 1 differs in index and is a change.
        if (same) return true;
        it->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
    return true;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

std::string PreferenceStore::Serialize() const {
    Json entries = Json::object();
    for (const auto& [key, value] : entries_) {
        Json entry = Json::object();
        if (const auto* i = std::get_if<int32_t>(&value)) {
            entry["int"] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry["float"] = FloatToJson(*f);
        } else {
            const auto& text = std::get<std::string>(value);
            // Text that is not UTF-8 cannot be a JSON string, so its bytes go out as hex: C3 28
            // becomes {"textHex": "c328"}, which EntryValue turns back into the same bytes.
            if (utf8::IsValid(text)) {
                entry["text"] = text;
            } else {
                entry["textHex"] = ToHex(text);
            }
        }
        entries[key] = std::move(entry);
    }
    // Each inner pair starts with a string, which is how the library knows to build an object and
    // not an array.
    Json root = {{"format", kFormatName}, {"version", kFormatVersion}, {"entries", entries}};
    return root.dump(2) + "\n";
}

bool PreferenceStore::Flush() {
    // Also covers a store that was never read: each change loads first, so dirty_ implies loaded
    // entries and a flush cannot replace an unread file.
    if (!dirty_) return true;
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    // dirty_ is cleared only after success, so a failed save is tried again by the next Flush.
    if (!WriteAtomically(Serialize())) return false;
    dirty_ = false;
    return true;
}

// The order is what keeps a complete file at path_: fill a temporary file, sync it, rename it over
// the old one, then sync the directory. Failures before the rename remove the temporary file and
// return false.
bool PreferenceStore::WriteAtomically(const std::string& contents) {
    const std::filesystem::path directory =
        path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        Log::Error("Preferences: cannot create " + directory.string() + ": " + error.message());
        return false;
    }
    // Kept beside the target because rename cannot cross file systems.
    std::filesystem::path temporary = path_;
    temporary += ".tmp";
    // `fd` is -1 when there is no open descriptor to close.
    auto fail = [&](const std::string& what, int fd) {
        Log::Error("Preferences: could not save " + path_.string() + " (" + what +
                   "); the previous file is kept.");
        if (fd >= 0) close(fd);
        ::unlink(temporary.c_str());
        return false;
    };
    // Sets errno so that the message reads like a real failure. The callers test it first, so the
    // real system call is skipped.
    auto injected = [&](FlushStep step) {
        if (failingStep_ != step) return false;
        errno = EIO;
        return true;
    };

    // O_TRUNC discards what an interrupted save may have left under the temporary name. Mode 0600
    // lets only the owner read the file, and the rename carries that mode over to the final one.
    const int fd = injected(FlushStep::Open)
                       ? -1
                       : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(Errno("open"), -1);
    size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from `written`.
    while (written < contents.size()) {
        size_t chunk = contents.size() - written;
        // With 100 bytes of contents the first turn writes up to 50 and the second reports a full
        // disk.
        if (failingStep_ == FlushStep::Write) {
            // Fails half-way, leaving a partial temporary file as a full disk would.
            chunk = std::max<size_t>(contents.size() / 2, 1);
            if (written > 0) {
                errno = ENOSPC;
                return fail(Errno("write"), fd);
            }
        }
        const ssize_t n = ::write(fd, contents.data() + written, chunk);
        if (n < 0) {
            // A signal arrived before anything was written; the same chunk is tried again.
            if (errno == EINTR) continue;
            return fail(Errno("write"), fd);
        }
        written += static_cast<size_t>(n);
    }
    // Must precede the rename: otherwise a power loss could leave the new name pointing at data
    // that never reached the disk.
    if (injected(FlushStep::Sync) || ::fsync(fd) != 0) return fail(Errno("fsync"), fd);
    // close can still report a write error. It is passed on with -1, as a descriptor must not be
    // closed twice.
    if (::close(fd) != 0) return fail(Errno("close"), -1);
    if (injected(FlushStep::Rename) || ::rename(temporary.c_str(), path_.c_str()) != 0)
        return fail(Errno("rename"), -1);

    // The rename itself must reach the disk too.
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Only a warning, since the new file is already in place; returning false would tell the
    // caller that the old one still stands.
    if (dir < 0 || ::fsync(dir) != 0)
        Log::Warning("Preferences: could not sync " + directory.string() + ": " +
                     std::strerror(errno));
    if (dir >= 0) ::close(dir);
    return true;
}

}  // namespace engine
