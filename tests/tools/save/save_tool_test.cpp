// Runs the built quorrel-save on a temporary data directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/preference_store.h"
#include "game/persistence/encrypt.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/records/ranking_local_script.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Prefs = EncryptPlayerPrefs;

// Binary mode keeps the bytes as stored, so two results can be compared to prove that a file is
// unchanged. A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Wraps an argument in single quotes for the POSIX shell that std::system starts. A quote inside
// must close the string, add an escaped quote and open it again: it's becomes 'it'\''s'. Without
// this, spaces or quotes in a path or value would split the command.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The status stays -1 unless the command exits normally, so it cannot be mistaken for one of the
// exit codes 0, 1 and 2 that the tests expect.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Gives each test a fresh `dir` whose `data` subdirectory starts with two files, the preferences
// and the Europe ranking. Tests count the files in `data` to notice strays, so anything else a
// test needs belongs in `dir` itself.
class SaveToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Ids are reused, so
        // leftovers of an earlier run are removed first.
        dir = fs::temp_directory_path() / ("save_tool_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        data = dir / "data";
        prefs = data / engine::PreferenceStore::kFileName;

        // The Prefs calls are static and name no store; the scoped object points them at this one.
        // Both end with SetUp, before a test starts the tool.
        engine::PreferenceStore store(prefs);
        Prefs::ScopedStore scoped(store);
        // 3599 is 0x0E0F, stored as the four little-endian bytes 0f 0e 00 00. The tests below read
        // the same entry as int, bool, bytes and long.
        Prefs::SetInt("TotalTimeInt", 3599);
        Prefs::SetString("RankingName", "Kaede");
        Prefs::SetDateTime("LastPlay",
                           engine::DateTime(2024, 5, 6, 7, 8, 9, engine::DateTimeKind::Utc));
        // A name the tool has no built-in knowledge of, needed for the unresolved cases of list
        // and verify.
        Prefs::SetString("CustomKey", "not a known key");
        // The false stores this entry unencrypted under its readable name, so it is only found
        // with --plain.
        Prefs::SetInt("Plain", 3, false);
        // The tool is a separate process and sees only what has reached the disk.
        ASSERT_TRUE(store.Flush());
        CopyRanking("Europe");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Ranking files are named by the hash of the stage name plus ".rnk", in the sample directory
    // as well as in `data`. The damaged samples, such as Truncated, are fetched by stage name in
    // the same way.
    void CopyRanking(const std::string& stage) {
        const std::string name = RankingLocalScript::HashText(stage + ".rnk");
        fs::copy_file(fs::path(QUORREL_RECORDS_DATA) / name, data / name,
                      fs::copy_options::overwrite_existing);
    }

    // Runs the tool through the shell and waits for it. Output goes to two files in `dir`, outside
    // `data`, so the file counts there stay undisturbed. Each run overwrites them, which is why
    // they are read back into the result at once.
    ToolRun Tool(const std::vector<std::string>& args) {
        std::string command = Quote(QUORREL_SAVE_TOOL);
        for (const auto& arg : args) command += " " + Quote(arg);
        command += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string());
        ToolRun run;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadAll(dir / "out");
        run.err = ReadAll(dir / "err");
        return run;
    }

    fs::path dir, data, prefs;
};

TEST_F(SaveToolTest, HelpDocumentsEveryCommand) {
    const ToolRun run = Tool({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* word : {"list", "get", "set", "ranking", "verify", "--plain", "date-time"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    // Status 2 means a wrong command line: no command, an unknown one, a missing type, and a type
    // name that does not exist. Requests that are well formed but fail end with 1 in the other
    // tests.
    EXPECT_EQ(Tool({}).status, 2);
    EXPECT_EQ(Tool({"frobnicate"}).status, 2);
    EXPECT_EQ(Tool({"get", prefs.string(), "TotalTimeInt"}).status, 2);
    EXPECT_EQ(Tool({"get", prefs.string(), "TotalTimeInt", "int64"}).status, 2);
}

TEST_F(SaveToolTest, ListsAndGetsEntries) {
    const std::string before = ReadAll(prefs);
    ToolRun run = Tool({"list", prefs.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Encrypted entries are kept as text under the hash of their name, so even this int is listed
    // as text, with a size in place of its value.
    EXPECT_NE(run.out.find(*Encrypt::GetHash("TotalTimeInt") + "\ttext\tTotalTimeInt\t16 bytes"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Plain\tint\t(plain)\t3"), std::string::npos) << run.out;
    // A hash cannot be turned back into a name. The tool can only hash candidate names and
    // compare, so CustomKey shows as "?" until --key offers it.
    EXPECT_NE(run.out.find(*Encrypt::GetHash("CustomKey") + "\ttext\t?"), std::string::npos);
    EXPECT_NE(Tool({"list", prefs.string(), "--key", "CustomKey"}).out.find("\tCustomKey\t"),
              std::string::npos);

    // `args` follow "get" and the preferences path; `out` is the whole expected standard output,
    // which is empty on failure.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"TotalTimeInt", "int"}, 0, "3599\n"},
        {{"TotalTimeInt", "bool"}, 0, "true\n"},
        {{"TotalTimeInt", "bytes"}, 0, "0f0e0000\n"},
        {{"RankingName", "text"}, 0, "Kaede\n"},
        {{"LastPlay", "date-time"}, 0, "2024-05-06T07:08:09.0000000Z (ticks 638505760890000000)\n"},
        {{"Plain", "int", "--plain"}, 0, "3\n"},
        {{"TotalTimeInt", "long"}, 1, ""},  // only 4 bytes
        {{"Missing", "int"}, 1, ""},
        {{"Plain", "int"}, 1, ""},  // no encrypted entry of that name
        {{"Plain", "text", "--plain"}, 1, ""},
    };
    // The stored bytes carry no type, so the type asked for decides the reading: 0f0e0000 is 3599
    // as int and true as bool, while long fails for want of four more bytes.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"get", prefs.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        run = Tool(args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1] << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[0];
        if (c.status != 0) {
            EXPECT_NE(run.err.find("error"), std::string::npos);
        }
    }
    EXPECT_EQ(ReadAll(prefs), before);  // looking changes nothing
    // The preferences and the ranking; a third file would be a backup or temporary file left by a
    // reading command.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), {}), 2);
}

TEST_F(SaveToolTest, SetWritesAtomicallyAndKeepsABackup) {
    const std::string before = ReadAll(prefs);
    ToolRun run = Tool({"set", prefs.string(), "TotalTimeInt", "int", "-100"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<fs::path> backups;
    // Only the ".bak-" part of the backup's name is fixed here, so it is searched for instead of
    // being spelled out.
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().find(".bak-") != std::string::npos) backups.push_back(e);
    // Must stop the test on failure, since backups[0] is used next.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadAll(backups[0]), before);
    EXPECT_NE(run.out.find(backups[0].string()), std::string::npos);

    // Reads the result through the game's own classes, so an error made alike by the tool's set
    // and get would still show.
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Load(prefs));
    {
        Prefs::ScopedStore scoped(store);
        EXPECT_EQ(Prefs::GetInt("TotalTimeInt"), -100);
        EXPECT_EQ(Prefs::GetString("RankingName"), "Kaede");  // the rest is kept
    }

    // Every type round-trips through set and get; a second set keeps a second backup.
    struct Case {
        // `shown` differs from `value` only for date-time, where get prints seven fraction digits
        // and adds the ticks.
        const char* type;
        const char* value;
        const char* shown;
    } cases[] = {
        {"float", "1.5", "1.5"},
        {"double", "0.1", "0.1"},
        {"long", "-1234567890123", "-1234567890123"},
        {"bool", "false", "false"},
        {"date-time", "2001-02-03T04:05:06.5Z",
         "2001-02-03T04:05:06.5000000Z (ticks 631167699065000000)"},
        {"text", "\xe6\xa5\x93 name", "\xe6\xa5\x93 name"},
        {"bytes", "0100ff", "0100ff"},
    };
    for (const auto& c : cases) {
        // The encrypted and the plain entry can share a name, since one is stored under its hash
        // and the other under the name itself.
        for (bool plain : {false, true}) {
            std::vector<std::string> set = {"set", prefs.string(), std::string("K-") + c.type,
                                            c.type, c.value};
            std::vector<std::string> get = {"get", prefs.string(), std::string("K-") + c.type,
                                            c.type};
            if (plain) set.push_back("--plain"), get.push_back("--plain");
            run = Tool(set);
            EXPECT_EQ(run.status, 0) << c.type << ": " << run.err;
            run = Tool(get);
            EXPECT_EQ(run.out, std::string(c.shown) + "\n") << c.type << (plain ? " plain" : "");
        }
    }

    // Bad values and empty encrypted texts are refused before anything is written.
    const std::string current = ReadAll(prefs);
    const auto files = std::distance(fs::directory_iterator(data), {});
    // In turn: a trailing letter, 2^32 which does not fit an int, an odd number of hex digits, a
    // 30th of February, and an empty text to be encrypted.
    for (std::vector<std::string> args : {
             std::vector<std::string>{"TotalTimeInt", "int", "12x"},
             std::vector<std::string>{"TotalTimeInt", "int", "4294967296"},
             std::vector<std::string>{"B", "bytes", "abc"},
             std::vector<std::string>{"D", "date-time", "2001-02-30T00:00:00Z"},
             std::vector<std::string>{"T", "text", ""},
         }) {
        // After this the key is args[2], as the failure message expects.
        args.insert(args.begin(), {"set", prefs.string()});
        run = Tool(args);
        EXPECT_NE(run.status, 0) << args[2];
    }
    EXPECT_EQ(ReadAll(prefs), current);
    // An unchanged count shows that a refused set does not leave a backup either.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), {}), files);
}

TEST_F(SaveToolTest, SetNeverOverwritesAFileItCannotRead) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool starts.
    std::ofstream(prefs, std::ios::trunc) << "{ not the store's format";
    const ToolRun run = Tool({"set", prefs.string(), "TotalTimeInt", "int", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadAll(prefs), "{ not the store's format");
    EXPECT_EQ(std::distance(fs::directory_iterator(data), {}), 2);  // not moved aside either
}

TEST_F(SaveToolTest, SetFailsCleanlyWhereItCannotWrite) {
    // A mistyped directory is reported, not created.
    ToolRun run = Tool({"set", (dir / "typo" / "preferences.json").string(), "A", "int", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "typo"));

    // A file name too long to take the backup suffix: an error, not an abort.
    const fs::path longName = data / std::string(250, 'p');
    // Common file systems allow 255 bytes in a name. 250 fits, but ".bak-" alone brings it to 255
    // and whatever follows goes over, so the backup step fails.
    fs::copy_file(prefs, longName);
    const std::string before = ReadAll(longName);
    run = Tool({"set", longName.string(), "A", "int", "1"});
    EXPECT_EQ(run.status, 1);
    // The tool's own prefix shows that it handled the failure itself instead of being ended by an
    // uncaught exception.
    EXPECT_NE(run.err.find("quorrel-save: error:"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(longName), before);

    // A new file in an existing directory is a fresh store.
    run = Tool({"set", (dir / "fresh.json").string(), "A", "int", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("created"), std::string::npos);
    EXPECT_EQ(Tool({"get", (dir / "fresh.json").string(), "A", "int"}).out, "1\n");
}

TEST_F(SaveToolTest, DumpsARanking) {
    ToolRun run = Tool({"ranking", data.string(), "Europe"});
    EXPECT_EQ(run.status, 0) << run.err;
    // 1235 hundredths of a second print as 00'12"35. In the third record 400000 would be more than
    // an hour, so the text stops at 59'59"99 while the raw number is still shown in full.
    EXPECT_NE(run.out.find("1\t358765\t00'12\"35\t1235\t0\t0\t2024-01-02T03:04:05.0000000Z"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("3\t0\t59'59\"99\t400000"), std::string::npos);
    EXPECT_NE(run.out.find("3 records"), std::string::npos);

    run = Tool({"ranking", data.string(), "Nowhere"});
    EXPECT_EQ(run.status, 1);
    // The message names the hashed file that was looked for, the only name to be found on disk.
    EXPECT_NE(run.err.find(RankingLocalScript::HashText("Nowhere.rnk")), std::string::npos);

    // A stage name with path syntax only ever names a digest.
    run = Tool({"ranking", data.string(), "../../etc/passwd"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(RankingLocalScript::HashText("../../etc/passwd.rnk")),
              std::string::npos);

    CopyRanking("Garbage");
    run = Tool({"ranking", data.string(), "Garbage"});
    EXPECT_EQ(run.status, 1);  // the readable records are shown, the damage reported
    EXPECT_NE(run.out.find("4 records"), std::string::npos);
    CopyRanking("Truncated");
    EXPECT_EQ(Tool({"ranking", data.string(), "Truncated"}).status, 1);
}

TEST_F(SaveToolTest, VerifiesADataDirectory) {
    ToolRun run = Tool({"verify", data.string(), "--stage", "Europe"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // An entry whose name is unknown is reported but does not count as damage: the status is still
    // 0.
    EXPECT_NE(run.out.find("UNVERIFIED\t  entry " + *Encrypt::GetHash("CustomKey")),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("OK\t" + RankingLocalScript::HashText("Europe.rnk")), std::string::npos);

    // Mixes both kinds of line ending, an empty line, key names and a stage name; the tool has to
    // cope with them in one list.
    std::ofstream(dir / "names.txt") << "CustomKey\nLastPlay\r\n\nEurope\n";
    run = Tool({"verify", data.string(), "--names", (dir / "names.txt").string()});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("UNVERIFIED"), std::string::npos) << run.out;

    // Damage of each kind fails the check.
    CopyRanking("Truncated");
    EXPECT_EQ(Tool({"verify", data.string()}).status, 1);
    // Each damaged file is removed before the next is added, so that every failure has one cause.
    // The status 0 further down confirms that nothing else was wrong.
    fs::remove(data / RankingLocalScript::HashText("Truncated.rnk"));
    CopyRanking("BadPadding");
    run = Tool({"verify", data.string(), "--stage", "BadPadding"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("FAIL\t" + RankingLocalScript::HashText("BadPadding.rnk")),
              std::string::npos);
    fs::remove(data / RankingLocalScript::HashText("BadPadding.rnk"));
    EXPECT_EQ(Tool({"verify", data.string()}).status, 0);

    {
        // Writes under the hashed name directly, past the encryption. The preferences file itself
        // stays well formed and only this one entry cannot be decoded.
        engine::PreferenceStore store(prefs);
        store.SetString(*Encrypt::GetHash("RankingUid"), "@@ not base64 @@");
        ASSERT_TRUE(store.Flush());
    }
    run = Tool({"verify", data.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("FAIL\t  entry " + *Encrypt::GetHash("RankingUid")), std::string::npos);

    // Now the file as a whole is unreadable. Verify must report that and leave the content as it
    // is.
    std::ofstream(prefs, std::ios::trunc) << "garbage";
    EXPECT_EQ(Tool({"verify", data.string()}).status, 1);
    EXPECT_EQ(ReadAll(prefs), "garbage");
}

}  // namespace
}  // namespace game
