/*
 * Carries out the commands on a preference file or a whole data directory, writing results to one
 * stream and errors to another and returning the exit status. Stored names are digests that cannot
 * be turned back, so the code hashes the plain names it is given and matches the results. Each
 * command that opens a preference store loads it into a local object and points the static
 * preference functions at it with a ScopedStore while they are used. A LogLines object in each
 * command gathers the library's log lines, and the error messages take their reasons from it. Set
 * alone writes, and only after the value has been parsed, the old file loaded and a backup made.
 */
#include "tools/save/save_tool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>

#include "engine/core/clock.h"
#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "game/persistence/atomic_file.h"
#include "game/persistence/encrypt.h"
#include "game/persistence/encrypt_file.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/records/ranking_local_script.h"

namespace save_tool {

namespace fs = std::filesystem;
using game::Bytes;
using game::ByteView;
using game::Encrypt;
using Prefs = game::EncryptPlayerPrefs;

namespace {

// Collects the library's log lines so that a command can show why something failed.
class LogLines {
  public:
    // The sink keeps a pointer to this object, so the object must stay where it was created. A
    // second one alive at the same time would take over the sink, so each command creates one and
    // passes it on by reference.
    LogLines() {
        engine::Log::SetEnabled(true);
        engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
    }
    // The sink has to go before lines_ is destroyed, or a later log line would be written into a
    // dead object.
    ~LogLines() { engine::Log::SetSink(nullptr); }
    // The lines since the last call, joined.
    std::string Take() {
        std::string text;
        for (const auto& line : lines_) text += (text.empty() ? "" : "; ") + line;
        // Emptied so that the next failure is explained by its own lines and not by older ones.
        lines_.clear();
        return text;
    }

  private:
    std::vector<std::string> lines_;
};

// Types as the user names them. They are finer than the store's three native kinds: a bool is held
// as an integer, and a long, double, date-time or byte array goes through a text entry.
enum class Type { Int, Float, Bool, Long, Double, DateTime, Text, Bytes };

// Matches the exact spelling, lower case only, and leaves type untouched when nothing fits. A
// date-time may be written with or without the hyphen.
bool ParseType(const std::string& name, Type& type) {
    static const std::pair<const char*, Type> kTypes[] = {
        {"int", Type::Int},           {"float", Type::Float},   {"bool", Type::Bool},
        {"long", Type::Long},         {"double", Type::Double}, {"date-time", Type::DateTime},
        {"datetime", Type::DateTime}, {"text", Type::Text},     {"bytes", Type::Bytes},
    };
    for (const auto& [n, t] : kTypes)
        if (name == n) {
            type = t;
            return true;
        }
    return false;
}

std::string HexLower(ByteView bytes) {
    std::string hex = Encrypt::ToHex(bytes);
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return std::tolower(c); });
    return hex;
}

// Needs two digits for each byte and leaves out partly filled on failure. An empty text is valid
// and gives no bytes; Set decides whether that may be stored.
bool ParseHex(const std::string& text, Bytes& out) {
    if (text.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t b = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, b, 16);
        // from_chars succeeds even if it used only the first of the two characters, so the end
        // position is checked as well. In "1g" it reads 1 and stops at the g, which is refused.
        if (error != std::errc() || end != text.data() + i + 2) return false;
        out.push_back(b);
    }
    return true;
}

template <class T>
bool ParseInteger(const std::string& text, T& out) {
    // from_chars skips no blanks, takes no leading plus sign and reports a number that does not
    // fit T. With the end check, " 5", "+5", "5x" and, for 32 bits, 3000000000 are all refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

template <class T>
bool ParseReal(const std::string& text, T& out) {
    // strtof and strtod skip leading blanks, which this refuses. The empty text must be caught
    // here too: its end equals its start, so the test at the bottom would accept it as 0.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // The conversion sets errno on a range error but does not clear it on success, so an old
    // ERANGE would otherwise make a good number fail.
    errno = 0;
    if constexpr (std::is_same_v<T, float>)
        out = std::strtof(text.c_str(), &end);
    else
        out = std::strtod(text.c_str(), &end);
    // ERANGE refuses numbers too large for T, such as 1e39 for a float, instead of storing
    // infinity. The words inf and nan are accepted, as the C functions read them.
    return end == text.c_str() + text.size() && errno != ERANGE;
}

template <class T>
std::string RealText(T value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same value of
    // that type, so a float 0.1 prints as 0.1 and not with the extra digits of a double.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "?";
}

std::string DateTimeText(const engine::DateTime& value) {
    char buffer[64];
    // The remainder after whole seconds is the fraction in 100 ns ticks, so seven digits show it
    // in full: half a second is 5000000. ParseDateTime reads this form back to the same tick.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", value.Year(),
                  value.Month(), value.Day(), value.Hour(), value.Minute(), value.Second(),
                  static_cast<long long>(value.Ticks() % engine::TimeSpan::TicksPerSecond));
    return buffer;
}

// "2024-05-06T07:08:09[.fffffff][Z]" (UTC) or a plain tick count.
bool ParseDateTime(const std::string& text, engine::DateTime& out) {
    std::int64_t ticks = 0;
    // A date is not mistaken for a tick count: the integer parser stops at the first hyphen of
    // "2024-05-06..." and fails because text is left over.
    if (ParseInteger(text, ticks)) {
        // The range is checked before the DateTime is built, as this branch has no handler for an
        // exception from it.
        if (ticks < engine::DateTime::MinTicks || ticks > engine::DateTime::MaxTicks) return false;
        out = engine::DateTime(ticks, engine::DateTimeKind::Utc);
        return true;
    }
    int year, month, day, hour, minute, second, used = 0;
    // %n stores how far the scan got and is not counted in the result, so six is the full number
    // of fields. The position is used only when all six were read.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                    &second, &used) != 6)
        return false;
    std::string rest = text.substr(static_cast<std::size_t>(used));
    std::int64_t fraction = 0;
    if (!rest.empty() && rest[0] == '.') {
        std::size_t digits = 1;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
            ++digits;
        std::string f = rest.substr(1, digits - 1);
        // A lone dot is refused, and so are more than seven digits, since one tick is the seventh
        // decimal place and anything finer would be lost.
        if (f.empty() || f.size() > 7) return false;
        // Zeros are added on the right to turn the digits into ticks: ".5" becomes 5000000, which
        // is half a second, and ".05" becomes 0500000, which is 500000 ticks.
        f.resize(7, '0');
        fraction = std::stoll(f);
        rest = rest.substr(digits);
    }
    if (rest == "Z") rest.clear();
    if (!rest.empty()) return false;
    // The scan checks only the form, so values such as month 13 reach the constructor, whose
    // out_of_range becomes an ordinary parse failure here.
    try {
        out = engine::DateTime(year, month, day, hour, minute, second, engine::DateTimeKind::Utc)
                  .AddTicks(fraction);
    } catch (const std::out_of_range&) {
        return false;
    }
    return true;
}

// Judges by form alone: 32 digits with capital letters. Lower-case letters do not match, so such a
// name is treated as plain.
bool IsDigestName(std::string_view name) {
    return name.size() == 32 && name.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// Loads without ever moving a damaged file aside: the tool only looks unless told to write.
bool LoadStore(engine::PreferenceStore& store, const fs::path& file, LogLines& log,
               std::ostream& err, bool mustExist) {
    std::error_code ec;
    // The commands that only read require the file. Set passes false, because it may create the
    // file.
    if (mustExist && !fs::exists(file, ec)) {
        err << "quorrel-save: error: no preference file at " << file.string() << "\n";
        return false;
    }
    if (!store.Load(file, engine::PreferenceStore::OnCorrupt::Keep)) {
        err << "quorrel-save: error: cannot read the preference file " << file.string() << ": "
            << log.Take() << "\n";
        return false;
    }
    return true;
}

// Maps stored names back to plain ones by hashing each candidate, the game's own keys first. A key
// given twice yields the same digest and so a single entry.
std::map<std::string, std::string> DigestsOf(const Names& names) {
    std::map<std::string, std::string> digests;
    for (const auto& key : KnownKeys()) digests[*Encrypt::GetHash(key)] = key;
    for (const auto& key : names.keys) digests[*Encrypt::GetHash(key)] = key;
    return digests;
}

// Takes an optional so that the answer of TypeOf can be passed on directly; no type at all prints
// as "?".
const char* TypeName(std::optional<engine::PreferenceType> type) {
    if (!type) return "?";
    switch (*type) {
        case engine::PreferenceType::Int:
            return "int";
        case engine::PreferenceType::Float:
            return "float";
        case engine::PreferenceType::Text:
            return "text";
    }
    return "?";
}

// What an encrypted entry looks like without its key: Base64 of whole cipher blocks or not.
std::string CipherShape(const std::string& text, bool& sound) {
    std::string error;
    const auto cipher = Encrypt::FromBase64(text, &error);
    // Cleared before the first return, so that each early exit leaves it false and only the last
    // path sets it.
    sound = false;
    if (!cipher) return "not Base64 (" + error + ")";
    // Cipher text comes in whole blocks, so an empty text or a remainder shows damage without the
    // key. The reverse does not hold: a good shape does not prove that the entry decrypts.
    if (cipher->empty() || cipher->size() % Encrypt::BlockSize != 0)
        return std::to_string(cipher->size()) + " bytes of cipher text, not whole blocks";
    sound = true;
    return std::to_string(cipher->size()) + " bytes of cipher text";
}

}  // namespace

const std::vector<std::string>& KnownKeys() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<std::string> keys = {"AlbumUnlocked", "RankingUid", "RankingName",
                                                  "TotalTime", "TotalTimeInt"};
    return keys;
}

// --- list ---------------------------------------------------------------------------------

int List(const fs::path& file, const Names& names, std::ostream& out, std::ostream& err) {
    LogLines log;
    engine::PreferenceStore store;
    if (!LoadStore(store, file, log, err, true)) return Failure;
    const auto digests = DigestsOf(names);
    out << "stored key\ttype\tplain key\tcontent\n";
    for (const auto& key : store.Keys()) {
        const auto type = store.TypeOf(key);
        out << key << "\t" << TypeName(type) << "\t";
        const auto known = digests.find(key);
        const bool hashed = IsDigestName(key);
        // A known digest shows its plain key. An unknown name in digest form shows "?", and any
        // other name is itself the plain key.
        out << (known != digests.end() ? known->second : hashed ? "?" : "(plain)") << "\t";
        if (type == engine::PreferenceType::Int) {
            out << store.GetInt(key);
        } else if (type == engine::PreferenceType::Float) {
            out << RealText(store.GetFloat(key));
        } else if (hashed) {
            bool sound = false;
            out << CipherShape(store.GetString(key).value_or(""), sound);
            if (known != digests.end() && sound) {
                // The static preference functions work on whichever store is current, so the
                // loaded one is made current for this lookup.
                Prefs::ScopedStore scoped(store);
                // An encrypted entry never holds an empty payload, so a length of 0 or less can
                // only mean that decryption failed.
                const int payload = Prefs::GetEncryptedBytesLength(known->second);
                out << (payload > 0 ? ", decrypts to " + std::to_string(payload) + " bytes"
                                    : ", does NOT decrypt");
                // The line already says that the entry does not decrypt, so the reasons are
                // dropped instead of piling up for the next entry.
                log.Take();
            }
        } else {
            out << store.GetString(key).value_or("").size() << " bytes of text";
        }
        out << "\n";
    }
    out << store.Keys().size() << " entries\n";
    // A listing succeeds even when some entries do not decrypt; Verify is the command that turns
    // them into a failure status.
    return Ok;
}

// --- get ----------------------------------------------------------------------------------

int Get(const fs::path& file, const std::string& key, const std::string& typeName, bool plain,
        std::ostream& out, std::ostream& err) {
    Type type;
    if (!ParseType(typeName, type)) {
        err << "quorrel-save: error: unknown type '" << typeName << "' (see --help)\n";
        return Usage;
    }
    LogLines log;
    engine::PreferenceStore store;
    if (!LoadStore(store, file, log, err, true)) return Failure;
    Prefs::ScopedStore scoped(store);

    if (game::IsBlankText(key)) {
        err << "quorrel-save: error: a blank key names no entry\n";
        return Usage;
    }
    // A plain entry is stored under the key itself and an encrypted one under the digest of its
    // key, so the same key can name two separate entries, and --plain picks between them.
    const std::string storeKey = plain ? key : Encrypt::GetHash(key).value_or("");
    if (!store.HasKey(storeKey)) {
        err << "quorrel-save: error: no entry for '" << key << "'";
        if (!plain) err << " (stored as " << storeKey << ")";
        err << "\n";
        return Failure;
    }

    // Plain ints, floats, bools and texts are native entries; everything else is bytes.
    const bool native = plain && (type == Type::Int || type == Type::Float || type == Type::Bool ||
                                  type == Type::Text);
    if (native) {
        const auto stored = store.TypeOf(storeKey);
        const auto wanted = type == Type::Float  ? engine::PreferenceType::Float
                            : type == Type::Text ? engine::PreferenceType::Text
                                                 : engine::PreferenceType::Int;
        // The type is compared before the value is read, so a float entry asked for as an int
        // gives an error and not a number that was never stored. A bool matches an int entry.
        if (stored != wanted) {
            err << "quorrel-save: error: '" << key << "' holds a " << TypeName(stored)
                << " entry, not " << TypeName(wanted) << "\n";
            return Failure;
        }
        if (type == Type::Int) out << store.GetInt(storeKey) << "\n";
        if (type == Type::Bool) out << (store.GetInt(storeKey) != 0 ? "true" : "false") << "\n";
        if (type == Type::Float) out << RealText(store.GetFloat(storeKey)) << "\n";
        if (type == Type::Text) out << *store.GetString(storeKey) << "\n";
        return Ok;
    }

    std::optional<Bytes> payload;
    if (plain) {
        const auto text = store.GetString(storeKey);
        std::string error;
        // Plain long, double, date-time and bytes entries are Base64 text without encryption. For
        // an entry that is not text no conversion is tried, error stays empty and the message
        // below ends without a reason.
        if (text) payload = Encrypt::FromBase64(*text, &error);
        if (!payload) {
            err << "quorrel-save: error: '" << key << "' is not a Base64 text entry"
                << (error.empty() ? "" : ": " + error) << "\n";
            return Failure;
        }
    } else {
        // Takes the plain key and not storeKey, because the plain key is needed for decryption as
        // well as for finding the entry.
        payload = Prefs::GetPlayerPrefs_(key);
        if (!payload) {
            const std::string why = log.Take();
            err << "quorrel-save: error: the entry of '" << key << "' does not decrypt"
                << (why.empty() ? " (it is blank or not a text entry)" : ": " + why) << "\n";
            return Failure;
        }
    }
    // The fewest bytes the type needs. A bool is kept as a 32-bit integer and a date-time as a
    // 64-bit tick count, while text and bytes may have any length and need 0. A longer payload
    // passes too, and only its first bytes are read.
    const std::size_t need = type == Type::Int || type == Type::Float || type == Type::Bool ? 4
                             : type == Type::Long || type == Type::Double || type == Type::DateTime
                                 ? 8
                                 : 0;
    if (payload->size() < need) {
        err << "quorrel-save: error: the entry of '" << key << "' holds " << payload->size()
            << " bytes, too few for " << typeName << "\n";
        return Failure;
    }
    // The argument serves only to choose the type, and its value is overwritten. Copying avoids
    // reading a number through a pointer that may not be aligned for it. The size check above must
    // come first.
    auto read = [&](auto value) {
        std::memcpy(&value, payload->data(), sizeof value);
        return value;
    };
    switch (type) {
        case Type::Int:
            out << read(std::int32_t{}) << "\n";
            break;
        case Type::Bool:
            out << (read(std::int32_t{}) != 0 ? "true" : "false") << "\n";
            break;
        case Type::Float:
            out << RealText(read(float{})) << "\n";
            break;
        case Type::Long:
            out << read(std::int64_t{}) << "\n";
            break;
        case Type::Double:
            out << RealText(read(double{})) << "\n";
            break;
        case Type::DateTime: {
            const auto ticks = read(std::int64_t{});
            // Any eight bytes pass the size check, so the ticks must be tested for range before a
            // DateTime is made from them.
            if (ticks < engine::DateTime::MinTicks || ticks > engine::DateTime::MaxTicks) {
                err << "quorrel-save: error: ticks " << ticks << " name no date-time\n";
                return Failure;
            }
            out << DateTimeText(engine::DateTime(ticks, engine::DateTimeKind::Utc)) << " (ticks "
                << ticks << ")\n";
            break;
        }
        case Type::Text:
            out << std::string(game::AsText(*payload)) << "\n";
            break;
        case Type::Bytes:
            out << HexLower(*payload) << "\n";
            break;
    }
    return Ok;
}

// --- set ----------------------------------------------------------------------------------

namespace {

// A copy of the current file next to it, never overwriting an earlier backup.
bool Backup(const fs::path& file, fs::path& backup, std::ostream& err) {
    std::string error;
    const auto content = game::AtomicFile::Read(file, error);
    // The backup is made from the file's bytes and not from the loaded store, so it keeps the
    // previous content exactly.
    if (!content) {
        err << "quorrel-save: error: cannot read " << file.string() << " for a backup: " << error
            << "\n";
        return false;
    }
    const engine::DateTime now = engine::Clock::SystemUtcNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    backup = file;
    backup += std::string(".bak-") + stamp;
    std::error_code ec;
    // Two writes within the same second would want the same name, so a number is added:
    // .bak-20240506070809, then .bak-20240506070809-2, then -3.
    for (int n = 2; fs::exists(backup, ec); ++n) {
        backup = file;
        backup += std::string(".bak-") + stamp + "-" + std::to_string(n);
    }
    // On an error exists returns false, which ends the loop as if the name were free. The error
    // code tells the two cases apart before anything is written.
    if (ec) {
        err << "quorrel-save: error: cannot make a backup as " << backup.string() << ": "
            << ec.message() << "\n";
        return false;
    }
    if (!game::AtomicFile::Write(backup, *content, error)) {
        err << "quorrel-save: error: cannot write the backup: " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace

int Set(const fs::path& file, const std::string& key, const std::string& typeName,
        const std::string& value, bool plain, std::ostream& out, std::ostream& err) {
    Type type;
    if (!ParseType(typeName, type)) {
        err << "quorrel-save: error: unknown type '" << typeName << "' (see --help)\n";
        return Usage;
    }
    if (game::IsBlankText(key)) {
        err << "quorrel-save: error: a blank key names no entry\n";
        return Usage;
    }
    // Prints what form was expected and yields the Usage status, so each case of the switch can
    // return it directly.
    auto bad = [&](const char* form) {
        err << "quorrel-save: error: '" << value << "' is not " << form << "\n";
        return Usage;
    };
    // One holder for each kind of value; the switch fills only the one that belongs to type, and
    // the second switch below reads the same one. A bool shares i32, as 1 or 0.
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    float f32 = 0;
    double f64 = 0;
    engine::DateTime dt;
    Bytes bytes;
    // The value is parsed in full before any file is looked at, so a mistyped value cannot lead to
    // a backup or a write.
    switch (type) {
        case Type::Int:
            if (!ParseInteger(value, i32)) return bad("a 32-bit integer");
            break;
        case Type::Bool:
            if (value == "true" || value == "1")
                i32 = 1;
            else if (value == "false" || value == "0")
                i32 = 0;
            else
                return bad("true, false, 1 or 0");
            break;
        case Type::Long:
            if (!ParseInteger(value, i64)) return bad("a 64-bit integer");
            break;
        case Type::Float:
            if (!ParseReal(value, f32)) return bad("a float");
            break;
        case Type::Double:
            if (!ParseReal(value, f64)) return bad("a double");
            break;
        case Type::DateTime:
            if (!ParseDateTime(value, dt))
                return bad("a UTC date-time (2024-05-06T07:08:09[.fffffff][Z]) or a tick count");
            break;
        case Type::Bytes:
            if (!ParseHex(value, bytes)) return bad("hexadecimal bytes");
            break;
        case Type::Text:
            break;
    }
    // This applies only to encrypted entries; with --plain an empty text or empty bytes go on to
    // the setter.
    if (!plain &&
        ((type == Type::Text && value.empty()) || (type == Type::Bytes && bytes.empty()))) {
        err << "quorrel-save: error: an empty " << typeName
            << " is never stored encrypted (the game would not write it either)\n";
        return Failure;
    }

    // A new file is fine (a store that was never flushed), a new directory is not: that is
    // far more likely a mistyped path than a wish.
    std::error_code ec;
    // A bare file name has an empty parent path, which is not a directory, so the current
    // directory is tested in its place.
    const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec)) {
        err << "quorrel-save: error: no directory " << parent.string()
            << " for the preference file; nothing was written\n";
        return Failure;
    }
    LogLines log;
    engine::PreferenceStore store;
    // The existing entries must be loaded first, because saving writes the whole store and not
    // just the changed entry. A file that does not load stops the command here, before the backup
    // and the write.
    if (!LoadStore(store, file, log, err, false)) {
        err << "quorrel-save: nothing was written\n";
        return Failure;
    }
    fs::path backup;
    // Remembered now, since after the save the file exists in either case; the last message
    // depends on it.
    const bool existed = fs::exists(file, ec);
    // The backup comes before the store is changed, and if it fails the command ends, so the old
    // content is never replaced without a copy.
    if (existed && !Backup(file, backup, err)) {
        err << "quorrel-save: nothing was written\n";
        return Failure;
    }

    {
        // Both the setters and Save below work on the current store, so they must stay inside this
        // block.
        Prefs::ScopedStore scoped(store);
        switch (type) {
            // The last argument of each setter asks for encryption, hence the negated --plain.
            case Type::Int:
                Prefs::SetInt(key, i32, !plain);
                break;
            case Type::Bool:
                Prefs::SetBool(key, i32 != 0, !plain);
                break;
            case Type::Long:
                Prefs::SetLong(key, i64, !plain);
                break;
            case Type::Float:
                Prefs::SetFloat(key, f32, !plain);
                break;
            case Type::Double:
                Prefs::SetDouble(key, f64, !plain);
                break;
            case Type::DateTime:
                Prefs::SetDateTime(key, dt, !plain);
                break;
            case Type::Text:
                Prefs::SetString(key, value, !plain);
                break;
            case Type::Bytes:
                Prefs::SetByteArray(key, bytes, !plain);
                break;
        }
        const std::string storeKey = plain ? key : Encrypt::GetHash(key).value_or("");
        if (!store.HasKey(storeKey)) {
            err << "quorrel-save: error: the value was not stored: " << log.Take() << "\n";
            return Failure;
        }
        // Up to here the change is only in memory; this call writes it to the file.
        if (!Prefs::Save()) {
            err << "quorrel-save: error: cannot write " << file.string() << ": " << log.Take()
                << "\n";
            return Failure;
        }
        out << "set " << typeName << " '" << key << "'";
        if (!plain) out << " (stored as " << storeKey << ")";
        out << " in " << file.string() << "\n";
    }
    if (existed)
        out << "previous file kept as " << backup.string() << "\n";
    else
        out << "created " << file.string() << "\n";
    return Ok;
}

// --- ranking ------------------------------------------------------------------------------

namespace {

// The outcome of reading one ranking file, shared by Ranking and Verify. Records may be present
// even when ok is false, as the lines that could be read are kept beside the problem.
struct RankingCheck {
    bool ok = false;
    std::string problem;
    std::vector<std::unique_ptr<game::RankingDataInternal>> records;
    // Counts each line that gave no record, including one that was refused because of its time
    // stamp.
    int skipped = 0;
};

RankingCheck CheckRankingFile(const fs::path& path, const std::string& fileName, LogLines& log) {
    RankingCheck check;
    std::string error;
    const auto content = game::AtomicFile::Read(path, error);
    if (!content) {
        check.problem = error;
        return check;
    }
    // The file name is part of what decrypts the content, so it must be the plain "<stage>.rnk"
    // and not the digest that names the file on disk.
    const auto plain = game::RankingLocalScript::Decrypt(*content, fileName);
    if (!plain) {
        check.problem = "does not decrypt: " + log.Take();
        return check;
    }
    std::string tickError;
    check.records =
        game::RankingLocalScript::ParseText(game::AsText(*plain), &check.skipped, &tickError);
    // Every line of a file the game wrote is a record; anything else is damage.
    const int malformed = check.skipped - (tickError.empty() ? 0 : 1);
    // A time stamp error has its own message, so its line was taken off the count. With 3 lines
    // skipped and such an error, this reports 2 malformed lines and the next statement adds the
    // error after a semicolon.
    if (malformed > 0) check.problem = std::to_string(malformed) + " malformed line(s) skipped";
    if (!tickError.empty()) check.problem += (check.problem.empty() ? "" : "; ") + tickError;
    // Derived from the text, so that ok and problem cannot disagree.
    check.ok = check.problem.empty();
    return check;
}

}  // namespace

int Ranking(const fs::path& dataDir, const std::string& stage, std::ostream& out,
            std::ostream& err) {
    LogLines log;
    // The same name is needed three times: hashed for the path, to decrypt the content, and in the
    // digests that Verify builds. They must all use this ending.
    const std::string fileName = stage + ".rnk";
    // The stage name reaches the file system only as its digest.
    const fs::path path = game::RankingLocalScript::FilePath(dataDir, fileName, true);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        err << "quorrel-save: error: no ranking file for stage '" << stage << "' (expected "
            << path.string() << ")\n";
        return Failure;
    }
    const RankingCheck check = CheckRankingFile(path, fileName, log);
    // True when the file gave nothing to show, for example because it could not be read or
    // decrypted. If some lines were read or skipped, the table is printed first and the problem
    // follows it.
    if (!check.ok && check.records.empty() && check.skipped == 0 && !check.problem.empty()) {
        err << "quorrel-save: error: " << path.string() << ": " << check.problem << "\n";
        return Failure;
    }
    out << "ranking of stage '" << stage << "' in " << path.string() << "\n";
    out << "#\tscore\ttime\tv1\tv2\tv3\trecorded (UTC)\n";  // in file order
    int rank = 0;
    for (const auto& record : check.records) {
        // The rank is just the position in the file, counted from 1; the records are not sorted
        // here.
        out << ++rank << "\t" << record->V0() << "\t"
            << game::RankingLocalScript::ScoreToString(record->V0()) << "\t" << record->V1() << "\t"
            << record->V2() << "\t" << record->V3() << "\t" << DateTimeText(record->Timestamp())
            << "\n";
    }
    out << check.records.size() << " records\n";
    // The readable records have been printed by now, but a damaged file must still give the
    // failure status.
    if (!check.ok) {
        err << "quorrel-save: error: " << path.string() << ": " << check.problem << "\n";
        return Failure;
    }
    return Ok;
}

// --- verify -------------------------------------------------------------------------------

int Verify(const fs::path& dataDir, const Names& names, std::ostream& out, std::ostream& err) {
    LogLines log;
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec)) {
        err << "quorrel-save: error: " << dataDir.string() << " is not a directory\n";
        return Failure;
    }
    int failed = 0, unverified = 0, checked = 0;
    // Prints one result and counts it by comparing the verdict text, so the verdicts must be
    // spelled exactly as here. The note lines below are written directly to out and so do not
    // enter the totals.
    auto report = [&](const std::string& what, const std::string& verdict,
                      const std::string& detail) {
        out << verdict << "\t" << what << (detail.empty() ? "" : "\t" + detail) << "\n";
        ++checked;
        if (verdict == "FAIL") ++failed;
        if (verdict == "UNVERIFIED") ++unverified;
    };

    // The preference file and its entries.
    const fs::path prefsFile = dataDir / engine::PreferenceStore::kFileName;
    if (fs::exists(prefsFile, ec)) {
        engine::PreferenceStore store;
        // If the file itself does not parse there are no entries to look at, so this counts as one
        // failure and the check goes on with the other files.
        if (!store.Load(prefsFile, engine::PreferenceStore::OnCorrupt::Keep)) {
            report(prefsFile.filename().string(), "FAIL", "cannot be parsed: " + log.Take());
        } else {
            report(prefsFile.filename().string(), "OK",
                   std::to_string(store.Keys().size()) + " entries");
            const auto digests = DigestsOf(names);
            Prefs::ScopedStore scoped(store);
            for (const auto& key : store.Keys()) {
                const std::string what = "  entry " + key;
                // From here each test relies on the one before: digest name, text type, sound
                // cipher shape, known key, and last the decryption. The first that does not hold
                // settles the verdict.
                if (!IsDigestName(key)) {
                    report(what, "OK", "plain entry");
                    continue;
                }
                if (store.TypeOf(key) != engine::PreferenceType::Text) {
                    report(what, "FAIL",
                           "an encrypted entry must be text, this is " +
                               std::string(TypeName(store.TypeOf(key))));
                    continue;
                }
                bool sound = false;
                // The type test above guarantees a text entry, which is why the result can be used
                // without asking whether it is there.
                const std::string shape = CipherShape(*store.GetString(key), sound);
                if (!sound) {
                    report(what, "FAIL", shape);
                    continue;
                }
                const auto known = digests.find(key);
                if (known == digests.end()) {
                    // Without the plain key the entry can be neither confirmed nor called damaged,
                    // so it gets a verdict of its own that does not count as a failure.
                    report(what, "UNVERIFIED", shape + "; plain key unknown (give it with --key)");
                    continue;
                }
                const auto payload = Prefs::GetPlayerPrefs_(known->second);
                if (payload)
                    report(what, "OK",
                           "'" + known->second + "' decrypts to " +
                               std::to_string(payload->size()) + " bytes");
                else
                    report(what, "FAIL", "'" + known->second + "' does not decrypt: " + log.Take());
            }
        }
    } else {
        out << "note\tno " << engine::PreferenceStore::kFileName << " (nothing stored yet)\n";
    }

    // Digest-named files: ranking files by stage name, encrypted files by plain name.
    std::map<std::string, std::string> stageFiles;
    // Stages are hashed with the .rnk ending and keys without it, so a name given as both leads to
    // two different digests and can match two files.
    for (const auto& stage : names.stages)
        stageFiles[game::RankingLocalScript::HashText(stage + ".rnk")] = stage;
    std::map<std::string, std::string> plainFiles;
    for (const auto& key : names.keys) plainFiles[*Encrypt::GetHash(key)] = key;
    std::set<std::string> seen;
    std::vector<fs::path> files;
    // The paths are gathered first because a directory is listed in no fixed order; sorting them
    // makes the report the same on each run.
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        // Files without a digest name are not judged. Leftovers of known kinds get a note, and
        // others, such as the preference file checked above, are passed over in silence.
        if (!IsDigestName(name)) {
            if (name.find(".tmp-") != std::string::npos || name.ends_with(".tmp"))
                out << "note\t" << name << " is a temporary file left by an interrupted write\n";
            else if (name.find(".corrupt-") != std::string::npos)
                out << "note\t" << name << " is a damaged preference file that was moved aside\n";
            continue;
        }
        // Recorded before any test, so a stage whose file is damaged is not also reported at the
        // end as having none.
        seen.insert(name);
        if (!fs::is_regular_file(path, ec)) {
            report(name, "FAIL", "not a regular file");
            continue;
        }
        if (auto stage = stageFiles.find(name); stage != stageFiles.end()) {
            // The ending is added again because stageFiles holds the bare stage name, while the
            // check needs the full file name to decrypt.
            const RankingCheck check = CheckRankingFile(path, stage->second + ".rnk", log);
            report(name, check.ok ? "OK" : "FAIL",
                   "ranking of stage '" + stage->second +
                       "': " + std::to_string(check.records.size()) + " records" +
                       (check.ok ? "" : "; " + check.problem));
            continue;
        }
        if (auto plain = plainFiles.find(name); plain != plainFiles.end()) {
            // Takes the directory and the plain name, not the path, since the plain name is also
            // what the content is decrypted with.
            const auto content = game::EncryptFile::LoadBytes(dataDir, plain->second);
            report(name, content ? "OK" : "FAIL",
                   "encrypted file '" + plain->second + "'" +
                       (content ? ": " + std::to_string(content->size()) + " bytes"
                                : ": " + log.Take()));
            continue;
        }
        const auto size = fs::file_size(path, ec);
        // With the name unknown only the size can be tested. The error code comes first, because
        // the size means nothing when it could not be read.
        if (ec || size == 0 || size % Encrypt::BlockSize != 0)
            report(name, "FAIL", std::to_string(size) + " bytes, not whole cipher blocks");
        else
            report(name, "UNVERIFIED",
                   std::to_string(size) + " bytes; name unknown (give it with --stage or --key)");
    }
    // A stage without a file is a note and not a failure, as a stage that was never cleared has
    // none.
    for (const auto& [digest, stage] : stageFiles)
        if (!seen.count(digest))
            out << "note\tstage '" << stage << "' has no ranking file (never cleared)\n";

    out << checked << " checked, " << failed << " failed, " << unverified << " unverified\n";
    // Only failures change the exit status; unverified items show in the totals but still end in
    // success.
    if (failed > 0) {
        err << "quorrel-save: " << failed << " check(s) failed\n";
        return Failure;
    }
    return Ok;
}

}  // namespace save_tool
