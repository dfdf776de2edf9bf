/*
 * Checks typed preference access in its encrypted and plain forms, against both a table of known
 * entries and hand-made values. The static calls work on whichever store a ScopedStore has bound,
 * so a test can look at the raw entries in that store and read the same data through the typed
 * getters. WriteTyped and ExpectTyped turn a table row into the matching setter or getter, which
 * lets writing and reading be pinned separately to the same stored texts. Later tests cover
 * payload lengths, damaged entries, blank keys, deletion with a file behind the store, and the
 * generic access that falls back to JSON.
 */
#include "game/persistence/encrypt_player_prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "game/persistence/encrypt.h"
#include "tests/game/persistence/fixture_files.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Log;
using Prefs = EncryptPlayerPrefs;

// Binds the static preference calls to a store of its own for the length of one test. The store is
// declared before the scope, so the scope is destroyed first and does not outlive the store it
// refers to.
class EncryptPlayerPrefsTest : public ::testing::Test {
  protected:
    engine::PreferenceStore store;
    Prefs::ScopedStore scoped{store};
};

// Writes the fixture's value of `row` with the typed setter of its type.
void WriteTyped(const testing::Row& row, bool encrypt) {
    // Row layout: type, plain key, value, then the stored key, the encrypted text, and for types
    // without a native entry the Base64 text of plain mode. A type not handled below writes
    // nothing here; ExpectTyped is where it is reported.
    const std::string& type = row[0];
    const std::string& key = row[1];
    const std::string& value = row[2];
    if (type == "int") Prefs::SetInt(key, std::stoi(value), encrypt);
    if (type == "float") Prefs::SetFloat(key, std::strtof(value.c_str(), nullptr), encrypt);
    if (type == "bool") Prefs::SetBool(key, value == "true", encrypt);
    if (type == "long") Prefs::SetLong(key, std::stoll(value), encrypt);
    if (type == "double") Prefs::SetDouble(key, std::strtod(value.c_str(), nullptr), encrypt);
    if (type == "datetime")
        Prefs::SetDateTime(key, DateTime(std::stoll(value), DateTimeKind::Utc), encrypt);
    if (type == "text") Prefs::SetString(key, value, encrypt);
    if (type == "bytes") Prefs::SetByteArray(key, testing::FromHex(value), encrypt);
}

// Reads it back and compares with the fixture's value.
void ExpectTyped(const testing::Row& row, bool encrypt) {
    const std::string& type = row[0];
    const std::string& key = row[1];
    const std::string& value = row[2];
    SCOPED_TRACE(type + " " + key + (encrypt ? " encrypted" : " plain"));
    if (type == "int") {
        // The default of -99 stands out, so an entry that could not be read shows up as a mismatch
        // unless the table itself holds -99.
        EXPECT_EQ(Prefs::GetInt(key, -99, encrypt), std::stoi(value));
    } else if (type == "float") {
        // Exact comparison is right here: both sides come from the same strtof parse, so a round
        // trip that keeps the four bytes gives an equal number.
        EXPECT_EQ(Prefs::GetFloat(key, -99, encrypt), std::strtof(value.c_str(), nullptr));
    } else if (type == "bool") {
        // The default is the opposite of the expected value. With a fixed default, half of the
        // possible values would pass even if nothing had been read.
        EXPECT_EQ(Prefs::GetBool(key, value != "true", encrypt), value == "true");
    } else if (type == "long") {
        EXPECT_EQ(Prefs::GetLong(key, -99, encrypt), std::stoll(value));
    } else if (type == "double") {
        EXPECT_EQ(Prefs::GetDouble(key, -99, encrypt), std::strtod(value.c_str(), nullptr));
    } else if (type == "datetime") {
        const DateTime read = Prefs::GetDateTime(key, DateTime(), encrypt);
        // Ticks and kind are compared separately, so a value that comes back with the right ticks
        // but another kind still fails.
        EXPECT_EQ(read.Ticks(), std::stoll(value));
        EXPECT_EQ(read.Kind(), DateTimeKind::Utc);
    } else if (type == "text") {
        EXPECT_EQ(Prefs::GetString(key, std::nullopt, encrypt), value);
    } else if (type == "bytes") {
        EXPECT_EQ(Prefs::GetByteArray(key, std::nullopt, encrypt), testing::FromHex(value));
    } else {
        // Makes a new type in the table a failure instead of a row that is silently skipped.
        ADD_FAILURE() << "unknown fixture type " << type;
    }
}

const std::vector<testing::Row>& Entries() {
    // Function-local static: the table is read on first use and then shared by the tests of this
    // process. Its order is that of the file.
    static const auto rows = testing::ReadTable(QUORREL_TEST_DATA "/prefs_entries.tsv");
    return rows;
}

TEST_F(EncryptPlayerPrefsTest, WritingTheFixtureValuesGivesExactlyTheFixtureEntries) {
    // ReadTable gives no rows when the file cannot be opened, and the loops below would then pass
    // without checking anything.
    ASSERT_GE(Entries().size(), 10u);
    for (const auto& row : Entries()) WriteTyped(row, true);
    std::map<std::string, std::string> expected;
    // A map, so if a stored key came twice the later row would win, just as a second write
    // replaces the first in the store.
    for (const auto& row : Entries()) expected[row[3]] = row[4];
    std::map<std::string, std::string> actual;
    for (const auto& key : store.Keys()) {
        EXPECT_EQ(store.TypeOf(key), engine::PreferenceType::Text) << key;
        actual[key] = store.GetString(key).value_or("<not text>");
    }
    // Comparing whole maps also catches extra entries, which a lookup per expected key would miss.
    EXPECT_EQ(actual, expected);
    for (const auto& row : Entries()) EXPECT_FALSE(store.HasKey(row[1])) << row[1];
}

TEST_F(EncryptPlayerPrefsTest, ReadingTheFixtureEntriesGivesTheValues) {
    // Puts the raw entries straight into the store, past the encrypting setters, so a fault shared
    // by writing and reading cannot cancel itself out.
    for (const auto& row : Entries()) store.SetString(row[3], row[4]);
    Log::Capture log;
    for (const auto& row : Entries()) ExpectTyped(row, true);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EncryptPlayerPrefsTest, PlainModeUsesNativeEntriesOrBase64Text) {
    for (const auto& row : Entries()) WriteTyped(row, false);
    for (const auto& row : Entries()) {
        const std::string& type = row[0];
        const std::string& key = row[1];
        SCOPED_TRACE(key);
        // Bools have no native type of their own here: plain mode stores them as an Int entry.
        if (type == "int" || type == "bool") {
            EXPECT_EQ(store.TypeOf(key), engine::PreferenceType::Int);
        } else if (type == "float") {
            EXPECT_EQ(store.TypeOf(key), engine::PreferenceType::Float);
        } else if (type == "text") {
            EXPECT_EQ(store.GetString(key), row[2]);
        } else {
            EXPECT_EQ(store.GetString(key), row[5]);  // Base64 of the 8 bytes or the bytes
        }
        // Plain mode must not leave an entry under the digest as well, or the two modes would stop
        // being independent.
        EXPECT_FALSE(store.HasKey(row[3]));
        ExpectTyped(row, false);
    }
}

TEST_F(EncryptPlayerPrefsTest, EncryptedKeyIsTheDigestAndOnlyTheDigest) {
    Prefs::SetInt("Coins", 12);
    // Without a mode argument the setter encrypts, and the single entry shows that no plain copy
    // is written beside it.
    ASSERT_EQ(store.Keys().size(), 1u);
    EXPECT_EQ(store.Keys()[0], *Encrypt::GetHash("Coins"));
    EXPECT_EQ(Prefs::GetEncryptedKey("Coins"), Encrypt::GetHash("Coins"));
    EXPECT_TRUE(Prefs::HasKey("Coins"));
    EXPECT_FALSE(Prefs::HasKey("Coins", false));
    EXPECT_EQ(Prefs::GetInt("Coins"), 12);
    // The plain read looks under the literal key, finds nothing and gives the default 0, although
    // 12 is stored under the digest.
    EXPECT_EQ(Prefs::GetInt("Coins", 0, false), 0);
}

TEST_F(EncryptPlayerPrefsTest, EmptyTextsAndBytesAreNeverWritten) {
    Prefs::SetString("Name", "");
    Prefs::SetByteArray("Bits", Bytes{});
    Prefs::SetString("Absent", std::nullopt);
    Prefs::SetString("Absent", std::nullopt, false);
    EXPECT_FALSE(Prefs::HasKey("Name"));
    EXPECT_FALSE(Prefs::HasKey("Bits"));
    // Covers the absent text in both modes: neither the digest nor the literal key may appear.
    EXPECT_TRUE(store.Keys().empty());

    // Writing an empty text is not a way to clear an entry. The call is ignored and the earlier
    // value stays; DeleteKey is what removes it.
    Prefs::SetString("Name", "kept");
    Prefs::SetString("Name", "");
    EXPECT_EQ(Prefs::GetString("Name"), "kept");
}

TEST_F(EncryptPlayerPrefsTest, PayloadLengthDecidesWhatEachTypeReads) {
    // The payload is little-endian: 89 67 45 23 01 00 00 00. An int read takes the first four
    // bytes, which gives 0x23456789 and drops the 01.
    Prefs::SetLong("L", 0x1'2345'6789LL);
    Prefs::SetInt("I", -7);
    Prefs::SetString("S", "\xe6\xa5\x93!");  // 4 UTF-8 bytes
    Prefs::SetString("Short", "ab");
    EXPECT_EQ(Prefs::GetInt("L"), 0x2345'6789);  // the low 32 bits
    EXPECT_EQ(Prefs::GetLong("I", 99), 99);      // only 4 bytes
    EXPECT_EQ(Prefs::GetInt("Short", 5), 5);     // only 2 bytes
    // Text is read as the payload bytes without checking that they are valid UTF-8. -7 is F9 FF FF
    // FF; the explicit length makes the comparison cover exactly four bytes.
    EXPECT_EQ(Prefs::GetString("I"), std::string("\xf9\xff\xff\xff", 4));
    EXPECT_EQ(Prefs::GetEncryptedBytesLength("I"), 4);
    EXPECT_EQ(Prefs::GetEncryptedBytesLength("L"), 8);
    EXPECT_EQ(Prefs::GetEncryptedBytesLength("S"), 4);
    EXPECT_EQ(Prefs::GetEncryptedBytesLength("Missing"), 0);

    // 0x100 is the telling case: its lowest byte is zero, so a read that looked at one byte would
    // give false.
    for (int value : {1, -1, 2, 0x100}) {
        Prefs::SetInt("B", value);
        EXPECT_TRUE(Prefs::GetBool("B")) << value;
    }
    Prefs::SetInt("B", 0);
    // A stored zero is a value, not a missing entry, so the default of true must not win.
    EXPECT_FALSE(Prefs::GetBool("B", true));
    EXPECT_TRUE(Prefs::GetBool("Missing", true));
}

TEST_F(EncryptPlayerPrefsTest, DateTimesAreStoredAsUtc) {
    // POSIX counts the offset westwards, hence the minus sign for a zone ahead of UTC. 09:00 local
    // time therefore becomes 00:00 UTC on the same day.
    setenv("TZ", "JST-9", 1);  // a fixed +9 hours, no zone database needed
    const DateTime local(2024, 5, 6, 9, 0, 0, DateTimeKind::Local);
    Prefs::SetDateTime("Local", local);
    const DateTime read = Prefs::GetDateTime("Local");
    EXPECT_EQ(read.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(read, DateTime(2024, 5, 6, 0, 0, 0, DateTimeKind::Utc));
    unsetenv("TZ");

    // An unspecified kind is taken as UTC already: the ticks are stored unshifted and only the
    // kind changes on reading.
    const DateTime unspecified(2001, 2, 3, 4, 5, 6);
    Prefs::SetDateTime("Unspecified", unspecified);
    EXPECT_EQ(Prefs::GetDateTime("Unspecified").Ticks(), unspecified.Ticks());
    EXPECT_EQ(Prefs::GetDateTime("Unspecified").Kind(), DateTimeKind::Utc);

    // Eight bytes that name no instant read as the default, with a log line.
    Prefs::SetLong("Bad", -1);
    Log::Capture log;
    EXPECT_EQ(Prefs::GetDateTime("Bad", unspecified), unspecified);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(EncryptPlayerPrefsTest, DamagedEntriesReadAsTheDefaultWithOneLogLine) {
    const auto rows = testing::ReadTable(QUORREL_TEST_DATA "/prefs_damaged.tsv");
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& row : rows) {
        // Rows here hold a label, the plain key, the stored key and the damaged text. The text
        // goes in raw because the setters could not produce it.
        store.SetString(row[2], row[3]);
        Log::Capture log;
        EXPECT_EQ(Prefs::GetInt(row[1], 55), 55) << row[0];
        EXPECT_EQ(Prefs::GetEncryptedBytesLength(row[1]), 0) << row[0];
        EXPECT_EQ(log.Lines().size(), 2u) << row[0];  // one per read
        // HasKey asks whether the entry exists, not whether it can be decrypted, so a damaged
        // entry counts as present while its reads give the default.
        EXPECT_TRUE(Prefs::HasKey(row[1])) << row[0];
    }
    // A missing entry, a blank stored text and an entry of another type log nothing.
    Log::Capture log;
    EXPECT_EQ(Prefs::GetString("Nothing", "d"), "d");
    store.SetString(*Encrypt::GetHash("Blank"), "  ");
    EXPECT_EQ(Prefs::GetInt("Blank", 3), 3);
    store.SetInt(*Encrypt::GetHash("Native"), 9);
    EXPECT_EQ(Prefs::GetInt("Native", 3), 3);
    EXPECT_TRUE(log.Lines().empty());

    // Plain byte arrays: bad Base64 logs, blank text does not.
    store.SetString("PlainBytes", "***");
    EXPECT_EQ(Prefs::GetByteArray("PlainBytes", Bytes{1}, false), Bytes{1});
    EXPECT_EQ(log.Lines().size(), 1u);
    store.SetString("PlainBytes", "");
    EXPECT_EQ(Prefs::GetLong("PlainBytes", 4, false), 4);
    // Still the one line from the bad Base64 above: the blank text added none.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(EncryptPlayerPrefsTest, BlankKeysWriteNothingAndReadDefaults) {
    // The three-byte ideographic space shows that blankness is judged by Unicode white space and
    // not just by the ASCII characters.
    for (const char* key : {"", " ", "\t\n", "\xe3\x80\x80" /* ideographic space */}) {
        Prefs::SetInt(key, 1);
        Prefs::SetInt(key, 1, false);
        Prefs::SetString(key, "x");
        EXPECT_EQ(Prefs::GetInt(key, 8), 8);
        EXPECT_FALSE(Prefs::HasKey(key));
        EXPECT_FALSE(Prefs::HasKey(key, false));
        EXPECT_FALSE(Prefs::DeleteKey(key, true));
    }
    EXPECT_TRUE(store.Keys().empty());
    Prefs::SetInt(" padded ", 2);  // not blank: a key like any other
    EXPECT_EQ(Prefs::GetInt(" padded "), 2);
}

// Uses its own store with a file path instead of the fixture's, since flushing can then be seen on
// disk. The process id in the directory name keeps parallel runs apart.
TEST(EncryptPlayerPrefsFileTest, DeleteKeyFlushesOnlyWhenItRemovedSomething) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("prefs_delete_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::PreferenceStore store(dir / "prefs.json");
    Prefs::ScopedStore scoped(store);

    Prefs::SetInt("Other", 1);
    EXPECT_FALSE(Prefs::DeleteKey("Missing", true));
    // The pending write of "Other" is the probe: had the failed delete flushed, the store would be
    // clean and the file would exist.
    EXPECT_TRUE(store.HasUnsavedChanges());  // no flush for an absent key
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));

    Prefs::SetInt("Gone", 1);
    Prefs::SetInt("Gone", 1, false);
    EXPECT_TRUE(Prefs::DeleteKey("Gone", true));
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_FALSE(Prefs::HasKey("Gone"));
    EXPECT_TRUE(Prefs::HasKey("Gone", false));  // the plain entry is another entry
    // Removes the plain entry without flushing, so the change stays pending until Save below.
    EXPECT_TRUE(Prefs::DeleteKey("Gone", false, false));
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_TRUE(Prefs::Save());

    // A fresh store sees just what reached the disk. One key there means that both "Gone" entries
    // were removed from the file too.
    engine::PreferenceStore reread;
    ASSERT_TRUE(reread.Load(dir / "prefs.json"));
    Prefs::ScopedStore again(reread);
    EXPECT_EQ(Prefs::GetInt("Other"), 1);
    EXPECT_EQ(reread.Keys().size(), 1u);
    std::filesystem::remove_all(dir);
}

// Stands for a type without a typed setter, which makes the generic calls go through JSON text.
struct Album {
    std::string name;
    std::vector<int> pages;
    bool operator==(const Album&) const = default;
};
// The JSON library finds this pair by argument-dependent lookup, so both functions must stay in
// the namespace of Album.
void to_json(nlohmann::json& j, const Album& a) {
    j = {{"name", a.name}, {"pages", a.pages}};
}
void from_json(const nlohmann::json& j, Album& a) {
    // at() throws when the key is absent or the JSON is not an object. That is how "[1, 2]" below
    // ends up as the default.
    j.at("name").get_to(a.name);
    j.at("pages").get_to(a.pages);
}

TEST_F(EncryptPlayerPrefsTest, GenericAccessDispatchesOnTheType) {
    Prefs::Set<std::int32_t>("i", 3);
    Prefs::Set<float>("f", 1.5f);
    Prefs::Set<std::optional<std::string>>("s", std::string("text"));
    Prefs::Set<std::string>("s2", "more");
    Prefs::Set<Bytes>("b", Bytes{1, 2});
    Prefs::Set<bool>("t", true);
    Prefs::Set<std::int64_t>("l", -5);
    Prefs::Set<double>("d", 2.25);
    Prefs::Set<DateTime>("dt", DateTime(7, DateTimeKind::Utc));
    Prefs::Set<Album>("a", Album{"Europe", {1, 3}});
    Prefs::Set("literal", "plain words");  // text, not the JSON of a character array

    // Each went through its own typed form.
    EXPECT_EQ(Prefs::GetInt("i"), 3);
    EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(Prefs::GetString("s"), "text");
    EXPECT_EQ(Prefs::GetEncryptedBytesLength("t"), 4);
    EXPECT_EQ(Prefs::GetEncryptedBytesLength("l"), 8);
    EXPECT_EQ(Prefs::GetEncryptedBytesLength("d"), 8);
    // The JSON is compact and its keys are in alphabetical order, the default of the library, so
    // the exact text can be compared.
    EXPECT_EQ(Prefs::GetString("a"), R"({"name":"Europe","pages":[1,3]})");
    EXPECT_EQ(Prefs::GetString("literal"), "plain words");

    EXPECT_EQ(Prefs::Get<std::int32_t>("i", 0), 3);
    EXPECT_EQ(Prefs::Get<float>("f", 0), 1.5f);
    EXPECT_EQ(Prefs::Get<std::optional<std::string>>("s", std::nullopt), "text");
    EXPECT_EQ(Prefs::Get<std::string>("s2", ""), "more");
    EXPECT_EQ(Prefs::Get<std::string>("none", "dflt"), "dflt");
    EXPECT_EQ(Prefs::Get<Bytes>("b", {}), (Bytes{1, 2}));
    EXPECT_EQ(Prefs::Get<bool>("t", false), true);
    EXPECT_EQ(Prefs::Get<std::int64_t>("l", 0), -5);
    EXPECT_EQ(Prefs::Get<double>("d", 0), 2.25);
    EXPECT_EQ(Prefs::Get<DateTime>("dt", DateTime()).Ticks(), 7);
    EXPECT_EQ(Prefs::Get<Album>("a", {}), (Album{"Europe", {1, 3}}));

    // JSON that is not an album, or not JSON, reads as the default with a log line.
    Log::Capture log;
    Prefs::SetString("a", "[1, 2]");
    EXPECT_EQ(Prefs::Get<Album>("a", Album{"d", {}}), (Album{"d", {}}));
    Prefs::SetString("a", "{not json");
    EXPECT_EQ(Prefs::GetJson<Album>("a", Album{"d", {}}), (Album{"d", {}}));
    EXPECT_EQ(log.Lines().size(), 2u);
    // JSON null is valid and counts as no value: it gives the default without a log line, so the
    // count stays at two.
    Prefs::SetString("a", "null");
    EXPECT_EQ(Prefs::GetJson<Album>("a", Album{"d", {}}), (Album{"d", {}}));
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace game
