/*
 * Pins down the ranking rules as pure functions: the check value over a result, the check
 * characters of a uid, which names are accepted and where a ranking week begins. The tests share
 * no state and can run in any order. They work by contrast, changing one input at a time or
 * stepping one past a limit, so a rule that ignores an input or is off by one shows up.
 */
#include "common/ranking/rules.h"

#include <gtest/gtest.h>

#include <set>

namespace ranking {
namespace {

TEST(RankingRulesTest, CheckValueDependsOnEveryInput) {
    const std::int32_t base = CheckValue(17, 3, 7, 350000, 10000, 0, 0);
    EXPECT_EQ(base, CheckValue(17, 3, 7, 350000, 10000, 0, 0));
    std::set<std::int32_t> seen{base};
    seen.insert(CheckValue(18, 3, 7, 350000, 10000, 0, 0));
    seen.insert(CheckValue(17, 4, 7, 350000, 10000, 0, 0));
    seen.insert(CheckValue(17, 3, 8, 350000, 10000, 0, 0));
    seen.insert(CheckValue(17, 3, 7, 350001, 10000, 0, 0));
    seen.insert(CheckValue(17, 3, 7, 350000, 10001, 0, 0));
    seen.insert(CheckValue(17, 3, 7, 350000, 10000, 1, 0));
    seen.insert(CheckValue(17, 3, 7, 350000, 10000, 0, 1));
    // The fourth and fifth arguments trade places, so a plain sum of the inputs would collide with
    // the base and leave fewer than nine values in the set.
    seen.insert(CheckValue(17, 3, 7, 10000, 350000, 0, 0));  // order matters
    EXPECT_EQ(seen.size(), 9u);
}

TEST(RankingRulesTest, UidCheckCharactersCatchEdits) {
    const std::array<int, 8> d{0, 1, 2, 3, 4, 5, 6, 7};
    const auto check = UidCheckChars(d);
    // The digits 0 to 7 stand for the first eight characters of kEnc62, so the check characters
    // computed from d belong to this text.
    std::string uid = std::string(kEnc62.substr(0, 8)) + check[0] + check[1];
    EXPECT_TRUE(IsValidUid(uid));
    int caught = 0, edits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        for (char c : kEnc62) {
            if (c == uid[i]) continue;
            std::string edited = uid;
            edited[i] = c;
            ++edits;
            caught += IsValidUid(edited) ? 0 : 1;
        }
    }
    EXPECT_EQ(caught, edits) << "every single-character edit is caught";
    // The right length is ten: the second entry lacks its check characters and the last is one too
    // long.
    for (std::string_view bad : {"", "abcdefgh", "abcdefgh-+", "abcdefghijk"})
        EXPECT_FALSE(IsValidUid(bad)) << bad;
}

// Repeats whole strings because a full-width letter takes several bytes, which the
// std::string(count, char) constructor cannot repeat.
std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The limit is a weight of 40, not a length: twenty full-width letters weigh 40 and pass,
// twenty-one weigh 42 and fail.
TEST(RankingRulesTest, NameChecks) {
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"Ada", true},
        {"50% off, ok", true},
        {std::string(40, 'a'), true},
        {std::string(41, 'a'), false},
        {"日本語の名前です十文字", true},           // 11 wide code points weigh 22
        {Repeat("ａ", 20), true},
        {Repeat("ａ", 21), false},
        {"e\xCC\x81", true},                           // combining mark weighs nothing
        {"", false},
        {"   ", false},
        {"tab\there", false},
        {"line\nfeed", false},
        {"nul\0x", false},
        {"\xFF\xFE", false},
        {"\xC0\xAF", false},  // overlong
        {"\xED\xA0\x80", false},  // surrogate
        {"cut\xE3\x81", false},
    };
    // A std::string made from a literal stops at the first zero byte, so that case arrives as
    // "nul" and gets its full five bytes here.
    for (Case& c : cases)
        if (c.name == "nul") c.name = std::string("nul\0x", 5);
    for (const Case& c : cases) EXPECT_EQ(!CheckName(c.name).has_value(), c.ok) << c.name;
}

TEST(RankingRulesTest, WeeksRunMondayToMondayUtc) {
    // 2026-01-04 is a Sunday, 2026-01-05 a Monday.
    const std::int64_t sundayLate = 1767571199;  // 2026-01-04 23:59:59 UTC
    const std::int64_t monday = 1767571200;      // 2026-01-05 00:00:00 UTC
    // The end is exclusive: a Monday's first second already belongs to the new week.
    EXPECT_EQ(WeekEnd(sundayLate), monday);
    EXPECT_EQ(WeekIndex(monday), WeekIndex(sundayLate) + 1);
    EXPECT_EQ(WeekEnd(monday), monday + kWeekSeconds);
    // Time 0 lies before kFirstMonday, so the division must round down; rounding towards zero
    // would give 0.
    EXPECT_EQ(WeekIndex(0), -1) << "1970-01-01 was a Thursday, before the first Monday";
    EXPECT_EQ(WeekEnd(0), kFirstMonday);
}

}  // namespace
}  // namespace ranking
