// The ranking client's texts: names as sent, identifiers, request addresses, list parsing.

#include <gtest/gtest.h>

#include "engine/platform/preference_store.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/records/ranking_name.h"
#include "game/records/ranking_uid.h"
#include "game/records/ranking_velmora.h"

namespace game {
namespace {

// gtest builds a new fixture object for each test, so every test starts with its own
// PreferenceStore and never loads a name or uid that another one stored.
class RankingTextTest : public ::testing::Test {
  protected:
    void SetUp() override { EncryptPlayerPrefs::SetStore(&store_); }
    // The store is detached here because store_ dies with the fixture, and a static pointer left
    // behind would dangle. The base address goes back to the default because RequestAddresses
    // changes it for the whole process.
    void TearDown() override {
        EncryptPlayerPrefs::SetStore(nullptr);
        RankingVelmora::ResetForTests();
        RankingVelmora::SetBaseURL(std::string(RankingVelmora::DefaultBaseURL));
    }
    engine::PreferenceStore store_;
};

TEST_F(RankingTextTest, SendTextLimitsTrimsFoldsFiltersAndEscapes) {
    struct Case {
        const char* stored;
        const char* sent;
    } cases[] = {
        {"Alice", "Alice"},
        {"%Bob 50%,off,", "Bob+50%25%2Coff"},  // only the ends are trimmed
        {"a\u3000\u00A0  b\t\tc", "a+b+c"},
        {"ＡＢＣＤＥＦＧＨＩＪＫＬ", "%EF%BC%A1%EF%BC%A2%EF%BC%A3%EF%BC%A4%EF%BC%A5%EF%BC%A6%EF%BC%A7"
                                   "%EF%BC%A8%EF%BC%A9%EF%BC%AA"},  // 12 wide: first 10
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"you Suck", "you+%2A"},
        {"ﾊﾞｶ and バカ", "%2A+and+%2A"},
        {"e\u0301e\u0301", "e%CC%81e%CC%81"},  // a base with its mark is one element
    };
    // Mixed runs of blanks, including the ideographic and no-break spaces, fold to a single space,
    // which is then sent as a plus sign. Filtering matches regardless of case and of half- or
    // full-width katakana, and puts one asterisk in place of the whole word.
    for (const Case& c : cases) {
        // The limit of 20 counts columns, not characters: an ASCII letter takes one and a
        // full-width letter two. Twenty of the 26 Latin letters therefore remain, but only ten of
        // the twelve wide ones.
        RankingName name("RankingName", 20);
        name.SetValue(std::string(c.stored));
        EXPECT_EQ(name.GetSendText(), c.sent) << c.stored;
        EXPECT_EQ(name.Value(), c.stored) << "the stored name is never shortened or filtered";
    }
}

TEST_F(RankingTextTest, BlankOrFilteredAwayNameIsReplacedByGeneratedOne) {
    for (const char* text : {"   ", "\u3000", "%,", "\t\t"}) {
        RankingName name("RankingName", 20);
        name.SetValue(std::string(text));
        const std::string sent = name.GetSendText();
        // A size of 9 means "Name" plus five generated characters. They need no escaping, which is
        // why the sent text can be compared directly with the value below.
        EXPECT_TRUE(name.Value().starts_with("Name") && name.Value().size() == 9) << text;
        EXPECT_EQ(sent, name.Value()) << text;
        EXPECT_EQ(EncryptPlayerPrefs::GetString("RankingName"), name.Value());
    }
    // A name of one filtered word between spaces folds to " * ", which is kept.
    RankingName kept("RankingName", 20);
    // The outer spaces arrive as plus signs, so the trimming that removes percent signs and commas
    // from the ends does not apply to them.
    kept.SetValue(std::string(" SHIT "));
    EXPECT_EQ(kept.GetSendText(), "+%2A+");
}

TEST_F(RankingTextTest, NameIsLoadedOrGeneratedAndStored) {
    RankingName first("RankingName", 20);
    EXPECT_TRUE(first.Value().starts_with("Name"));
    first.SetValue(std::string("Kiri"));
    // A second object with the same key shares nothing with the first except the store, so "Kiri"
    // can only have come from there.
    RankingName again("RankingName", 20);
    EXPECT_EQ(again.Value(), "Kiri");
}

TEST_F(RankingTextTest, UidIsCreatedKeptAndReplacedWhenInvalid) {
    const std::string uid = RankingUid::Create();
    ASSERT_EQ(uid.size(), 10u);
    EXPECT_TRUE(RankingUid::Validate(uid));
    std::string flipped = uid;
    // Choosing 'b' when the character is already 'a' makes sure that the copy really differs.
    // Position 3 lies in the first eight characters and position 9 in the last two, and a change
    // in either part must be noticed.
    flipped[3] = flipped[3] == 'a' ? 'b' : 'a';
    std::string badCheck = uid;
    badCheck[9] = badCheck[9] == 'a' ? 'b' : 'a';
    // The hyphen case keeps the real last two characters and a total length of ten, so it isn't
    // refused for its length. The absent, empty, blank and eleven-character values cover the
    // remaining ways to fail.
    for (const std::optional<std::string>& bad :
         {std::optional<std::string>{}, std::optional<std::string>{""},
          std::optional<std::string>{"          "}, std::optional<std::string>{uid + "x"},
          std::optional<std::string>{"ab-defgh" + uid.substr(8)},
          std::optional<std::string>{flipped}, std::optional<std::string>{badCheck}})
        EXPECT_FALSE(RankingUid::Validate(bad)) << bad.value_or("(absent)");

    RankingUid created;
    EXPECT_TRUE(RankingUid::Validate(created.Value()));
    RankingUid loaded;
    EXPECT_EQ(loaded.Value(), created.Value());
    // "corrupted!" also has ten characters, so length alone would let it through. The constructor
    // must replace it and write the new uid back under the same key, or the next start would find
    // the bad one again.
    EncryptPlayerPrefs::SetString("RankingUid", std::string("corrupted!"));
    RankingUid replaced;
    EXPECT_NE(replaced.Value(), "corrupted!");
    EXPECT_TRUE(RankingUid::Validate(replaced.Value()));
    EXPECT_EQ(EncryptPlayerPrefs::GetString("RankingUid"), replaced.Value());
}

TEST_F(RankingTextTest, RequestAddresses) {
    RankingVelmora::SetBaseURL("https://rank.example.test/base");
    // The last argument, 200, comes first in the query as a and also enters the check value b,
    // together with the six numbers. The name is inserted exactly as given, so callers must pass
    // text that is already escaped.
    const std::string send =
        RankingVelmora::GetSendURL(12, 7, 350000, 10000, 0, 0, true, "abcdefghXY", "Bo+b", 200);
    EXPECT_EQ(send, "https://rank.example.test/base/r/send_week.php?a=200&b=" +
                        std::to_string(ranking::CheckValue(200, 12, 7, 350000, 10000, 0, 0)) +
                        "&c=abcdefghXY&d=Bo+b&e=12&f=7&g=350000&h=10000&i=0&j=0&k=1");
    EXPECT_EQ(RankingVelmora::GetURL(true, 12, 7, -1, 100, "abcdefghXY"),
              "https://rank.example.test/base/r/get_week.php?g=12&s=7&u=abcdefghXY&b=-1&e=100");
    // This address carries neither uid nor range, so it isn't tied to one player or one page of
    // the list.
    EXPECT_EQ(RankingVelmora::GetURLClearCache(false, 12, 7),
              "https://rank.example.test/base/r/get_all.php?g=12&s=7");
    // The first number is padded to three digits in the page name, so 12 gives rank012.php. With
    // four digits, as in 1234 below, the address uses a directory and view.php instead.
    const std::string page = RankingVelmora::GetBrowserURL(12, 7, "abcdefghXY", true);
    EXPECT_TRUE(page.starts_with(
        "https://rank.example.test/base/r/rank012.php?g=12&s=7&u=abcdefghXY&l=0&t=1&n="))
        << page;
    EXPECT_TRUE(RankingVelmora::GetBrowserURL(1234, 7, "u", false)
                    .starts_with("https://rank.example.test/base/r/1234/view.php?g=1234&s=7"));
}

TEST_F(RankingTextTest, ListParsing) {
    // The sample mixes all three line endings. A row is type, four numbers and name: the first
    // gives V0 = 5 up to V3 = 8, and its seventh field is ignored. An empty sixth field still
    // counts, so the last row is kept with an empty name.
    const WR all = RankingVelmora::Parse(std::string("ALL\t0\t3\r\n1\t5\t6\t7\t8\tMe\textra\r"
                                                     "0\t4\tx\t0\t0\tYou\n0\t1\t2\t3\t4\n"
                                                     "0\t3\t0\t0\t0\t\n"));
    ASSERT_TRUE(all.Header);
    EXPECT_EQ(all.Header->Type, 1);
    EXPECT_EQ(all.Header->Begin, 0);
    EXPECT_EQ(all.Header->Length, 3);
    EXPECT_EQ(all.Header->Date, 0);
    ASSERT_EQ(all.Data.size(), 3u);  // the 5-field row is skipped
    EXPECT_EQ(all.Data[0].Type, 1);
    EXPECT_EQ(all.Data[0].V3, 8);
    EXPECT_EQ(all.Data[0].Name, "Me");
    EXPECT_EQ(all.Data[1].V1, 0);  // a field that does not parse gives 0
    EXPECT_EQ(all.Data[2].Name, "");

    const WR week = RankingVelmora::Parse(std::string("WEEK\t100\t2\t1767571200\n"));
    ASSERT_TRUE(week.Header);
    EXPECT_EQ(week.Header->Type, 0);
    EXPECT_EQ(week.Header->Begin, 100);
    EXPECT_EQ(week.Header->Date, 1767571200);

    // Headers are stricter than rows: a number that does not parse, or 99999999999, which exceeds
    // 32 bits, rejects the header instead of giving 0. WEEK also needs its fourth field, the
    // keyword is case-sensitive, and only tabs separate fields.
    for (const char* bad : {"", "  \n", "WEEK\t0\t3\n", "week\t0\t3\t0", "ALL 0 3", "ALL\tx\t3",
                            "ALL\t0\t99999999999", "<html>ALL\t0\t3", "WEEK\t0\t3\tsoon"})
        EXPECT_FALSE(RankingVelmora::ParseHeader(std::string(bad))) << bad;
    EXPECT_FALSE(RankingVelmora::ParseHeader(std::nullopt));
}

}  // namespace
}  // namespace game
