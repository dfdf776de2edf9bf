/*
 * Checks a key-value store that keeps typed preferences in a JSON file. Tests usually write
 * through one store and read back through a second one on the same path, so what they compare has
 * passed through the disk. The fixture gives each test its own directory and resets the
 * application state around it; counting the files there exposes leftover temporary files and
 * unexpected backups. Damage is covered at two levels: a file that can't be used as a whole is
 * moved aside, while bad entries are dropped one by one after a copy is made.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Comparing bit patterns is stricter than ==, which holds -0.0f and 0.0f to be equal and would
// miss a lost sign.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The data directory set by one test is application-wide state, so it is reset before and
        // after each test to keep it from reaching the next.
        Application::ResetForTests();
        path_ = dir_ / "prefs.json";
    }
    void TearDown() override {
        // Some tests make the directory read-only; it must be removable.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace);
        Application::ResetForTests();
    }

    // Counts direct entries only, and a subdirectory counts as one.
    int FilesIn() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }

    // Members are initialised in the order they are declared, so temp_ has to come before dir_,
    // which takes its path from it.
    testing::TempDir temp_{"quorrel-prefs-test"};
    const fs::path dir_ = temp_.Path();
    fs::path path_;
};

TEST_F(PreferenceStoreTest, EveryTypeRoundTripsThroughTheFile) {
    // The length is given because a plain C string would end at the NUL: a, NUL, b, FF, C0 and z
    // make 6 bytes.
    const std::string binary("a\0b\xFF\xC0z", 6);  // a NUL and bytes that are not UTF-8
    {
        PreferenceStore store(path_);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("negzero", -0.0f);
        store.SetFloat("nan", std::nanf(""));
        store.SetFloat("inf", -INFINITY);
        store.SetString("text", "日本語 \"quoted\"\n\ttab 👍🏽");
        store.SetString("empty", "");
        store.SetString("binary", binary);
        store.SetString("ключ", "key in Cyrillic");
        // The flush is explicit and the block ends here, so the store below can get its values
        // only from the file.
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore store(path_);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Bits(store.GetFloat("tenth")), Bits(0.1f));
    EXPECT_EQ(Bits(store.GetFloat("tiny")), Bits(std::numeric_limits<float>::denorm_min()));
    EXPECT_EQ(Bits(store.GetFloat("negzero")), Bits(-0.0f));
    // NaN is unequal to itself, so neither EXPECT_EQ nor a set value can serve here.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetFloat("inf"), -INFINITY);
    EXPECT_EQ(store.GetString("text"), "日本語 \"quoted\"\n\ttab 👍🏽");
    EXPECT_EQ(store.GetString("empty"), "");
    EXPECT_EQ(store.GetString("binary"), binary);
    EXPECT_EQ(store.GetString("ключ"), "key in Cyrillic");
    EXPECT_EQ(store.TypeOf("tenth"), PreferenceType::Float);
    EXPECT_EQ(store.Keys().size(), 11u);
    // The file stays readable: the float is written as its short form.
    EXPECT_NE(ReadFile(path_).find("\"float\": 0.1\n"), std::string::npos);
}

TEST_F(PreferenceStoreTest, GetsWithDefaultsAndTypes) {
    PreferenceStore store(path_);
    store.SetInt("n", 5);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("n", 2.5f), 2.5f);  // another type counts as missing
    // Without a default the getter returns an optional, so a missing value can be told apart from
    // an empty string.
    EXPECT_EQ(store.GetString("n"), std::nullopt);
    EXPECT_EQ(store.GetString("n", "fallback"), "fallback");
    store.SetString("n", "now text");
    EXPECT_EQ(store.GetInt("n", -1), -1);
    EXPECT_EQ(store.TypeOf("n"), PreferenceType::Text);
    EXPECT_TRUE(store.HasKey("n"));
    EXPECT_TRUE(store.DeleteKey("n"));
    // The result says whether there was a key to delete, so the second call returns false.
    EXPECT_FALSE(store.DeleteKey("n"));
    EXPECT_FALSE(store.HasKey("n"));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    store.SetString(std::string("bad\xFF", 4), "x");  // a key that is not UTF-8 is refused
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(PreferenceStoreTest, LoadsLazilyAndFlushesOnlyChanges) {
    {
        PreferenceStore writer(path_);
        writer.SetInt("a", 1);
        ASSERT_TRUE(writer.Flush());
    }
    // Constructing with a path only remembers it. The first Get below does the reading, which is
    // why it sees the 2 written in between and not the earlier 1.
    PreferenceStore reader(path_);
    // Not read yet: replacing the file now changes what the first access sees.
    {
        PreferenceStore other(path_);
        other.SetInt("a", 2);
        ASSERT_TRUE(other.Flush());
    }
    EXPECT_EQ(reader.GetInt("a"), 2);
    EXPECT_FALSE(reader.HasUnsavedChanges());

    // Nothing changed (setting an equal value is no change): no write happens.
    reader.SetInt("a", 2);
    // With the file gone, a write would show by creating it again. Flush() still returns true,
    // since having nothing to write is a success.
    fs::remove(path_);
    EXPECT_TRUE(reader.Flush());
    EXPECT_FALSE(fs::exists(path_));
    reader.SetInt("a", 3);
    EXPECT_TRUE(reader.HasUnsavedChanges());
    EXPECT_TRUE(reader.Flush());
    EXPECT_EQ(PreferenceStore(path_).GetInt("a"), 3);
    EXPECT_EQ(FilesIn(), 1);  // no temporary file left behind
}

// Makes the flush fail at each of its steps in turn. Whatever the step, the old file must keep its
// exact bytes, no temporary file may stay behind, one error is logged and the new value stays
// pending in memory.
TEST_F(PreferenceStoreTest, AFailedFlushLeavesTheOldFileIntact) {
    for (auto step : {PreferenceStore::FlushStep::Open, PreferenceStore::FlushStep::Write,
                      PreferenceStore::FlushStep::Sync, PreferenceStore::FlushStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Each round starts without a file, so the value flushed by the round before can't be
        // mistaken for this round's "old".
        fs::remove(path_);
        PreferenceStore store(path_);
        store.SetString("state", "old");
        ASSERT_TRUE(store.Flush());
        const std::string before = ReadFile(path_);

        store.SetString("state", std::string(10000, 'n'));  // a write that takes a while
        store.SetFailingStepForTests(step);
        Log::Capture log;
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(ReadFile(path_), before);
        // A new store reads from disk, whereas the failed one still holds the new value in memory.
        EXPECT_EQ(PreferenceStore(path_).GetString("state"), "old");
        EXPECT_EQ(FilesIn(), 1);
        EXPECT_TRUE(store.HasUnsavedChanges());

        // The change is still pending and goes out with the next flush that works.
        store.SetFailingStepForTests(PreferenceStore::FlushStep::None);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(PreferenceStore(path_).GetString("state"), std::string(10000, 'n'));
    }
}

TEST_F(PreferenceStoreTest, AReadOnlyDirectoryFailsTheFlushCleanly) {
    PreferenceStore store(path_);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    // Read and execute still allow files to be opened, but without write permission no entry can
    // be created or renamed in the directory. TearDown restores the rights so that it can be
    // deleted.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    // Root is not held back by permission bits, so the flush would succeed and the test would
    // prove nothing.
    if (access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
    store.SetInt("a", 2);
    Log::Capture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(PreferenceStore(path_).GetInt("a"), 1);
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // In order: bad syntax, an empty file, a top level that is no object, a foreign format name,
    // an unsupported version, and entries given as an array. Each makes the whole file unusable,
    // even where the JSON itself parses.
    const char* broken[] = {
        "{ not json",
        "",
        "[1, 2, 3]",
        R"({"format": "something-else", "version": 1, "entries": {}})",
        R"({"format": "quorrel-preferences", "version": 2, "entries": {}})",
        R"({"format": "quorrel-preferences", "version": 1, "entries": []})",
    };
    // The name of the kept file contains the time, so the clock is fixed: 2024-05-03 21:05:07 UTC
    // becomes 20240503210507.
    ScopedClock clock(DateTime(2024, 5, 3, 21, 5, 7, DateTimeKind::Utc));
    const fs::path aside = dir_ / "prefs.json.corrupt-20240503210507";
    for (const char* contents : broken) {
        SCOPED_TRACE(contents);
        // The clock stands still, so the file kept by the previous round has to go first, or this
        // round's would get a numbered name instead.
        fs::remove(aside);
        WriteFile(path_, contents);
        Log::Capture log;
        PreferenceStore store;
        EXPECT_FALSE(store.Load(path_));
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_FALSE(fs::exists(path_));
        EXPECT_EQ(ReadFile(aside), contents);
        EXPECT_TRUE(log.Contains("prefs.json.corrupt-20240503210507"));
        // The store works on: the next flush writes a fresh file beside the kept one.
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(PreferenceStore(path_).GetInt("fresh"), 1);
        fs::remove(path_);
    }
    // A second failure in the same second keeps both files.
    WriteFile(path_, "second");
    PreferenceStore again;
    Log::Capture log;
    EXPECT_FALSE(again.Load(path_));
    // The loop removes the kept file only at the start of a round, so the one from the last case
    // is still here. The new file therefore takes the suffix -2 and overwrites nothing.
    EXPECT_EQ(ReadFile(aside), broken[std::size(broken) - 1]);
    EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-20240503210507-2"), "second");
}

TEST_F(PreferenceStoreTest, DamagedEntriesCostOnlyThemselvesAndTheFileIsBackedUp) {
    // Six of the eight entries are bad: 4294967296 is 2^32 and too large for an int32, 1.5 is not
    // whole, "blob" is no known type, "two" carries two types, "zz" is not hex, and true is not a
    // float. Good entries stand at both ends, so reading has to go on past the bad ones.
    const std::string contents = R"({"format": "quorrel-preferences", "version": 1, "entries": {
        "coins": {"int": 120},
        "big": {"int": 4294967296}, "half": {"int": 1.5}, "blob": {"blob": "x"},
        "two": {"int": 1, "text": "x"}, "hex": {"textHex": "zz"}, "ratio": {"float": true},
        "name": {"text": "Mia"}}})";
    WriteFile(path_, contents);
    ScopedClock clock(DateTime(2024, 5, 3, 21, 5, 7, DateTimeKind::Utc));
    const fs::path backup = dir_ / "prefs.json.corrupt-20240503210507";
    Log::Capture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Load(path_));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"coins", "name"}));
    EXPECT_EQ(store.GetInt("coins"), 120);
    EXPECT_EQ(store.GetString("name", ""), "Mia");
    // Here the damaged file is copied, not moved: the original stays in place until a flush
    // replaces it.
    EXPECT_EQ(ReadFile(backup), contents);
    EXPECT_EQ(ReadFile(path_), contents) << "nothing is lost before the next flush";
    // The log has to name each dropped key and the backup, so that a lost value can be found
    // again.
    for (const char* key : {"big", "half", "blob", "two", "hex", "ratio", backup.c_str()})
        EXPECT_TRUE(log.Contains(key)) << key;
    // The next flush writes the file without them; it then reads cleanly.
    EXPECT_TRUE(store.Flush());
    PreferenceStore again;
    EXPECT_TRUE(again.Load(path_));
    EXPECT_EQ(again.Keys(), (std::vector<std::string>{"coins", "name"}));
    // The two files are the rewritten preferences and the backup.
    EXPECT_EQ(FilesIn(), 2);

    // Tools that only look get the same entries and change nothing.
    WriteFile(path_, contents);
    PreferenceStore look;
    EXPECT_FALSE(look.Load(path_, PreferenceStore::OnCorrupt::Keep));
    EXPECT_EQ(look.Keys(), (std::vector<std::string>{"coins", "name"}));
    // Dropping bad entries under Keep doesn't mark the store as changed, so a later flush has no
    // reason to rewrite the file.
    EXPECT_FALSE(look.HasUnsavedChanges());
    EXPECT_EQ(FilesIn(), 2);
}

TEST_F(PreferenceStoreTest, LazyLoadOfACorruptFileAlsoMovesItAside) {
    WriteFile(path_, "garbage");
    Log::Capture log;
    PreferenceStore store(path_);
    // This first access triggers the load. The failure can't be returned from here, so the caller
    // sees the default and the log carries the error.
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_FALSE(fs::exists(path_));
    // The one file left is the one moved aside.
    EXPECT_EQ(FilesIn(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(PreferenceStoreTest, ToolsCanLookWithoutMovingAnything) {
    WriteFile(path_, "garbage");
    Log::Capture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Load(path_, PreferenceStore::OnCorrupt::Keep));
    EXPECT_EQ(ReadFile(path_), "garbage");
    EXPECT_EQ(FilesIn(), 1);
    // A missing file is an empty store, not a failure.
    EXPECT_TRUE(store.Load(dir_ / "absent.json"));
}

TEST_F(PreferenceStoreTest, DefaultStoreLivesInTheDataDirectory) {
    // The directory is set before the first call to Default(), which takes its path from it. The
    // test doesn't create "data" itself, yet the flush must succeed.
    Application::SetDataDirectory(dir_ / "data");
    PreferenceStore& store = PreferenceStore::Default();
    EXPECT_EQ(store.Path(), dir_ / "data" / "preferences.json");
    store.SetInt("x", 42);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(dir_ / "data" / "preferences.json").GetInt("x"), 42);
    EXPECT_EQ(&PreferenceStore::Default(), &store);
}

TEST_F(PreferenceStoreTest, AnUnboundStoreKeepsValuesInMemory) {
    PreferenceStore store;
    store.SetFloat("f", 1.5f);
    EXPECT_EQ(store.GetFloat("f"), 1.5f);
    // With no path there is nowhere to write, but the flush still succeeds and clears the pending
    // state.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(FilesIn(), 0);
}

}  // namespace
}  // namespace engine
