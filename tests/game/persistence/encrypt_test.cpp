/*
 * Pins the encryption helpers and the encrypted files built on them. Payload bytes and a password
 * go in, and cipher bytes or their Base64 text come out; stored fixtures are checked in both
 * directions so that existing data stays readable. Failure is an absent result, and the tests
 * separate absent or empty arguments, which are silent, from damaged data, which logs one line.
 * The file functions name a file by the digest of its name, and their save calls return true on
 * failure.
 */
#include "game/persistence/encrypt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "game/persistence/encrypt_file.h"
#include "tests/game/persistence/fixture_files.h"

namespace game {
namespace {

using engine::Log;

Bytes B(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Reads raw bytes past the code under test. A file that cannot be opened gives an empty result,
// not an error, so callers must check for that themselves.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(EncryptTest, CipherTextIsTheInputRoundedUpToWholeBlocks) {
    struct Case {
        std::size_t input, cipher;
    } cases[] = {{1, 16}, {15, 16}, {16, 32}, {17, 32}, {32, 48}};
    // Padding adds at least one byte, so the size is (n / 16 + 1) * 16: 15 bytes give 16, but 16
    // already fill a block and give 32.
    for (const auto& c : cases) {
        const Bytes input(c.input, 0x5A);
        const auto cipher = Encrypt::EncryptToBytes(input, "pw");
        ASSERT_TRUE(cipher) << c.input;
        EXPECT_EQ(cipher->size(), c.cipher) << c.input;
        EXPECT_EQ(Encrypt::DecryptToBytes(*cipher, "pw"), input) << c.input;
    }
}

TEST(EncryptTest, KnownAnswersFromTheFixtureBothWays) {
    // Every encrypted preference entry is EncryptToString(payload, plain key).
    const auto rows = testing::ReadTable(QUORREL_TEST_DATA "/prefs_entries.tsv");
    // Guards against a missing table, which reads as no rows and would let the loop pass
    // unchecked.
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        const std::string& key = row[1];
        const std::string& stored = row[4];
        // The plain preference key serves as the password, so the same payload has a different
        // stored text under another key.
        const auto payload = Encrypt::DecryptToBytes(stored, key);
        ASSERT_TRUE(payload) << key;
        EXPECT_EQ(Encrypt::EncryptToString(*payload, key), stored) << key;
        EXPECT_EQ(Encrypt::GetHash(key), row[3]) << key;
    }
}

TEST(EncryptTest, SamePasswordGivesSameCipherTextAndAnotherPasswordFails) {
    const Bytes input = B("the same input");
    // The output depends on nothing but input and password. The known-answer tests and the
    // byte-for-byte file comparison below rely on this.
    EXPECT_EQ(Encrypt::EncryptToBytes(input, "a"), Encrypt::EncryptToBytes(input, "a"));
    EXPECT_NE(Encrypt::EncryptToBytes(input, "a"), Encrypt::EncryptToBytes(input, "b"));
    // A white-space password is a password.
    EXPECT_TRUE(Encrypt::EncryptToBytes(input, " "));

    Log::Capture log;
    // This password pair does not happen to yield valid padding (checked once, fixed forever).
    EXPECT_FALSE(Encrypt::DecryptToBytes(*Encrypt::EncryptToBytes(input, "a"), "b"));
    ASSERT_EQ(log.Lines().size(), 1u);
    // A failed decryption is reported at Info level, not as an error.
    EXPECT_EQ(log.Lines()[0].first, engine::LogLevel::Info);
    EXPECT_TRUE(log.Contains("padding"));
}

TEST(EncryptTest, EachPasswordIsDerivedOnceAndTheKeptKeyGivesTheSameCipherText) {
    const Bytes input = B("kept key");
    // Earlier tests in the same process may have left derived keys behind, so the cache is emptied
    // before counting starts.
    Encrypt::ForgetDerivedKeys();
    // The counter keeps running and is not reset by forgetting the keys, which is why differences
    // are compared: 1, 2, then 3 after the second forget.
    const auto before = Encrypt::KeyDerivations();
    const auto first = Encrypt::EncryptToBytes(input, "Once");
    ASSERT_TRUE(first);
    EXPECT_EQ(Encrypt::DecryptToBytes(*first, "Once"), input);
    EXPECT_EQ(Encrypt::EncryptToString(input, "Once"), Encrypt::ToBase64(*first));
    // Three calls with the same password, encrypting and decrypting, share one derivation.
    EXPECT_EQ(Encrypt::KeyDerivations() - before, 1u);
    EXPECT_NE(Encrypt::EncryptToBytes(input, "Other"), first);
    EXPECT_EQ(Encrypt::KeyDerivations() - before, 2u);

    Encrypt::ForgetDerivedKeys();
    // Dropping the cache costs a new derivation but must not change the result.
    EXPECT_EQ(Encrypt::EncryptToBytes(input, "Once"), first);
    EXPECT_EQ(Encrypt::KeyDerivations() - before, 3u);
}

TEST(EncryptTest, AbsentOrEmptyArgumentsGiveAbsentWithoutLogging) {
    Log::Capture log;
    const Bytes some = B("x");
    EXPECT_FALSE(Encrypt::EncryptToBytes(Bytes{}, "pw"));
    EXPECT_FALSE(Encrypt::EncryptToBytes(some, ""));
    EXPECT_FALSE(Encrypt::EncryptToBytes(std::optional<ByteView>{}, "pw"));
    EXPECT_FALSE(Encrypt::EncryptToBytes(some, std::optional<std::string_view>{}));
    EXPECT_FALSE(Encrypt::DecryptToBytes(Bytes{}, "pw"));
    EXPECT_FALSE(Encrypt::EncryptToString(std::optional<std::string_view>{}, "pw"));
    EXPECT_FALSE(Encrypt::EncryptToString(std::string_view(""), "pw"));
    EXPECT_FALSE(Encrypt::DecryptToBytes(std::optional<std::string_view>{}, "pw"));
    // The text is valid Base64, but the absent password is noticed before decoding, so not even
    // the partial block is logged.
    EXPECT_FALSE(Encrypt::DecryptToString(std::string_view("AAAA"), std::nullopt));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(EncryptTest, DamagedTextsFailWithOneLogLine) {
    // Seven payload bytes make one 16-byte block and thus 24 Base64 characters. Cutting one leaves
    // 23, an invalid length; keeping 20 leaves 15 whole bytes, which is no full block.
    const auto good = *Encrypt::EncryptToString(std::string_view("payload"), "pw");
    const std::string cases[] = {
        "@@ not base64 @@", good.substr(0, good.size() - 1),  // length not a multiple of 4
        good.substr(0, 20),                                   // valid Base64 of a partial block
        "AAAAAAAAAAAAAAAAAAAAAA==",                           // one block, wrong padding
    };
    for (const auto& text : cases) {
        // A new capture per case, so the count of one holds for that text alone.
        Log::Capture log;
        EXPECT_FALSE(Encrypt::DecryptToBytes(std::string_view(text), "pw")) << text;
        EXPECT_EQ(log.Lines().size(), 1u) << text;
    }
    EXPECT_EQ(Encrypt::DecryptToString(good, "pw"), "payload");
}

TEST(EncryptTest, Base64IsStrict) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", std::string()},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"+/+/", std::string("\xfb\xff\xbf", 3)},
        {"QQ=", std::nullopt},     // length
        {"Q===", std::nullopt},    // too much padding
        {"QQ=A", std::nullopt},    // padding inside
        {"=QQA", std::nullopt},    // padding first
        {"QU I", std::nullopt},    // white space
        {"QUJD\n", std::nullopt},  // line break
        {"QU-_", std::nullopt},    // URL alphabet
    };
    // Accepted texts must also encode back to the same text, so decoding and encoding agree on
    // alphabet and padding. "+/+/" covers the last two characters of the alphabet: its bits
    // regroup to FB FF BF.
    for (const auto& c : cases) {
        std::string error;
        const auto bytes = Encrypt::FromBase64(c.text, &error);
        if (c.bytes) {
            ASSERT_TRUE(bytes) << c.text << ": " << error;
            EXPECT_EQ(std::string(AsText(*bytes)), *c.bytes) << c.text;
            EXPECT_EQ(Encrypt::ToBase64(*bytes), c.text);
        } else {
            EXPECT_FALSE(bytes) << c.text;
            // A refusal must give a reason as well as an absent result, since callers put it into
            // their messages or tests.
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(EncryptTest, HashIsUpperCaseMd5Hex) {
    // Empty text has a digest like other texts, unlike the encrypting calls, which return absent
    // for empty input.
    EXPECT_EQ(Encrypt::GetHash(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Encrypt::GetHash("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Encrypt::GetHashBytes("abc").size(), 16u);
    // Non-ASCII text is hashed too; the result must still be 32 characters, two for each of the 16
    // digest bytes.
    const auto hash = *Encrypt::GetHash("\xe5\x9c\xb0\xe5\x9b\xb3 any key");
    ASSERT_EQ(hash.size(), 32u);
    EXPECT_EQ(hash.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

class EncryptFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("encrypt_file_test_" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left, because the tests
        // count directory entries.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(EncryptFileTest, SavesUnderTheDigestAndLoadsBack) {
    const Bytes content = B("file content");
    EXPECT_FALSE(EncryptFile::SaveBytes(dir, "notes.txt", content));  // false: written
    const auto path = dir / *Encrypt::GetHash("notes.txt");
    ASSERT_TRUE(std::filesystem::exists(path));
    // 12 bytes of content padded to one block: the file holds the cipher bytes alone, with no
    // header.
    EXPECT_EQ(std::filesystem::file_size(path), 16u);
    EXPECT_EQ(EncryptFile::LoadBytes(dir, "notes.txt"), content);

    // Overwrite in place; nothing else is left in the directory.
    EXPECT_FALSE(EncryptFile::SaveString(dir, "notes.txt", "a longer text than before"));
    EXPECT_EQ(EncryptFile::LoadString(dir, "notes.txt"), "a longer text than before");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    // A name with path syntax still becomes one digest inside the directory.
    EXPECT_FALSE(EncryptFile::SaveBytes(dir, "../../escape", content));
    EXPECT_TRUE(std::filesystem::exists(dir / *Encrypt::GetHash("../../escape")));
}

TEST_F(EncryptFileTest, KnownAnswerFromTheRankingFixtureBothWays) {
    // A stage's ranking file is the encrypted file of "<stage>.rnk": same digest name, same
    // cipher under the same password, so the ranking fixture pins this format too.
    const std::filesystem::path records = QUORREL_RECORDS_DATA;
    const auto plain = ReadFile(records / "Europe.txt");
    // ReadFile returns empty bytes for a missing file, so this stops the test before it compares
    // nothing with nothing.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(EncryptFile::LoadBytes(records, "Europe.rnk"), plain);
    EXPECT_FALSE(EncryptFile::SaveBytes(dir, "Europe.rnk", plain));
    EXPECT_EQ(ReadFile(dir / *Encrypt::GetHash("Europe.rnk")),
              ReadFile(records / *Encrypt::GetHash("Europe.rnk")));
}

TEST_F(EncryptFileTest, FailuresReturnTheErrorFlagOrAbsent) {
    {
        Log::Capture log;
        // Empty content is present but cannot be encrypted, so it fails with a log line, while the
        // absent content below is turned away silently. No file may be created.
        EXPECT_TRUE(EncryptFile::SaveBytes(dir, "empty", Bytes{}));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(dir / *Encrypt::GetHash("empty")));
    }
    {
        Log::Capture log;  // guards: no log line
        EXPECT_TRUE(EncryptFile::SaveBytes("", "name", B("x")));
        EXPECT_TRUE(EncryptFile::SaveBytes(dir, "", B("x")));
        EXPECT_TRUE(EncryptFile::SaveBytes(dir, "name", std::nullopt));
        EXPECT_FALSE(EncryptFile::LoadBytes("", "name"));
        EXPECT_FALSE(EncryptFile::LoadBytes(dir, std::nullopt));
        EXPECT_TRUE(log.Lines().empty());
    }
    {
        Log::Capture log;
        EXPECT_FALSE(EncryptFile::LoadBytes(dir, "missing"));
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    {
        Log::Capture log;
        // Saving does not create missing directories; it fails and logs.
        EXPECT_TRUE(EncryptFile::SaveBytes(dir / "no" / "such" / "dir", "name", B("x")));
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    {
        // Damaged files: not whole blocks, an empty file, another name's content.
        EXPECT_FALSE(EncryptFile::SaveBytes(dir, "other", B("someone else's")));
        // Content is tied to the name it was saved under. Copying the file to the digest of
        // another name does not make it readable there, so renaming needs a load and a new save.
        std::filesystem::copy_file(dir / *Encrypt::GetHash("other"),
                                   dir / *Encrypt::GetHash("mine"));
        std::ofstream(dir / *Encrypt::GetHash("short"), std::ios::binary) << "0123456789";
        std::ofstream(dir / *Encrypt::GetHash("empty"), std::ios::binary);
        for (const char* name : {"mine", "short", "empty"}) {
            Log::Capture log;
            EXPECT_FALSE(EncryptFile::LoadBytes(dir, name)) << name;
            EXPECT_EQ(log.Lines().size(), 1u) << name;
        }
    }
}

}  // namespace
}  // namespace game
