/*
 * Checks two text helpers that work on UTF-8. The first splits text into the characters a reader
 * sees, which may each span several code points, and gives their positions in bytes. The second is
 * a regular expression class with look-behind, named groups, replacement tokens and splitting. Its
 * match positions are byte offsets as well, so results from both can index the same string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/regex.h"
#include "engine/platform/text_elements.h"

namespace engine {
namespace {

TEST(TextElementsTest, CountsUserPerceivedCharacters) {
    // Four regional indicators pair up into two flags, while a joiner holds three people together
    // as one. The last text is written as two literals because a b straight after \xFE would be
    // read as one more hex digit.
    struct {
        const char* text;
        size_t count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"日本語", 3},
        {"\u304B\u3099", 1},                                // が as か + combining voiced mark
        {"e\u0301te\u0301", 3},                             // é as e + combining acute
        {"\U0001F44D\U0001F3FD", 1},                        // thumbs up with a skin tone
        {"\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7", 2},    // two flags
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // a family joined by ZWJ
        {"\r\n", 1},
        {"a\xFF\xFE"
         "b",
         4},  // stray bytes count one each
    };
    for (const auto& c : cases) EXPECT_EQ(TextElements::Count(c.text), c.count) << c.text;
}

TEST(TextElementsTest, SplitGivesViewsIntoTheText) {
    const std::string text = "a\u304B\u3099\U0001F1EF\U0001F1F5z";
    const std::vector<std::string_view> parts = TextElements::Split(text);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], "a");
    EXPECT_EQ(parts[1], "\u304B\u3099");
    EXPECT_EQ(parts[2], "\U0001F1EF\U0001F1F5");
    EXPECT_EQ(parts[3], "z");
    // The parts point into text and own nothing, so text has to outlive them.
    EXPECT_EQ(parts[1].data(), text.data() + 1);
    // Offsets are in bytes: a takes 1, the two kana code points 3 each (1 to 7), the two flag
    // halves 4 each (7 to 15) and z 1. The end is included, so four parts give five boundaries.
    EXPECT_EQ(TextElements::Boundaries(text), (std::vector<size_t>{0, 1, 7, 15, 16}));
    EXPECT_EQ(TextElements::FirstCodePoint(parts[2]), U'\U0001F1EF');
}

TEST(TextElementsTest, Utf16Length) {
    EXPECT_EQ(TextElements::Utf16Length(""), 0u);
    // These are 1, 2 and 3 bytes long in UTF-8 but one UTF-16 unit each; code points above U+FFFF,
    // as below, take a surrogate pair.
    EXPECT_EQ(TextElements::Utf16Length("a\u00E9\u65E5"), 3u);
    EXPECT_EQ(TextElements::Utf16Length("\U0001F600"), 2u);
}

TEST(RegexTest, LookBehindPadsLoneDigits) {
    // Matches a digit with no digit on either side. The look-around consumes nothing, so in
    // "5/3/2024" the 5 and the 3 are padded while the slashes and 2024 stay as they are.
    const Regex lone("(?<=[^0-9]|^)([0-9])(?![0-9])");
    EXPECT_EQ(lone.Replace("5/3/2024 9:05", "0${1}"), "05/03/2024 09:05");
    EXPECT_EQ(lone.Replace("2024/12/24 9:30", "0$1"), "2024/12/24 09:30");
    EXPECT_EQ(lone.Replace("no digits", "0$1"), "no digits");
}

TEST(RegexTest, ReplacementTokens) {
    // There are two matches: "ab1" with both groups, and "cd" with group 2 unset, which is
    // replaced by nothing. The named group is counted by position along with the plain one, so
    // word is also $1 and the digit is $2.
    const Regex r("(?<word>[a-z]+)(\\d)?");
    struct {
        const char* replacement;
        const char* result;
    } cases[] = {
        {"<$1>", "<ab>-<cd>!"},
        {"<${word}>", "<ab>-<cd>!"},
        {"[$2]", "[1]-[]!"},
        {"$$", "$-$!"},
        {"($&)", "(ab1)-(cd)!"},
        {"$9", "$9-$9!"},  // no such group: kept as written
        {"${nope}", "${nope}-${nope}!"},
        {"$", "$-$!"},
        {"$`|", "|-ab1-|!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Replace("ab1-cd!", c.replacement), c.result) << c.replacement;
}

TEST(RegexTest, MatchReportsByteOffsetsAndGroups) {
    const Regex r("(?<num>[0-9]+)(x)?");
    const std::string text = "日本42";
    RegexMatch m = r.Match(text);
    ASSERT_TRUE(m.Success());
    // Each of the two kanji takes 3 bytes, so 42 starts at byte 6.
    EXPECT_EQ(m.Index(), 6u);
    EXPECT_EQ(m.Length(), 2u);
    EXPECT_EQ(m.Group("num").Value, "42");
    EXPECT_FALSE(m.Group(2).Success);
    // A group number that doesn't exist gives an unsuccessful group, just like one that took no
    // part in the match.
    EXPECT_FALSE(m.Group(7).Success);
    // The text is 8 bytes long, so 8 is its end. A start beyond the end is no match either, not an
    // error.
    EXPECT_FALSE(r.Match(text, 8).Success());
    EXPECT_FALSE(r.Match(text, 100).Success());
    EXPECT_EQ(r.Matches("1 22 333").size(), 3u);
}

TEST(RegexTest, OptionsAndUnicodeClasses) {
    EXPECT_TRUE(Regex::IsMatch("Hello", "^hello$", RegexOptions::IgnoreCase));
    EXPECT_FALSE(Regex::IsMatch("Hello", "^hello$"));
    EXPECT_TRUE(Regex::IsMatch("a\nb", "^b$", RegexOptions::Multiline));
    EXPECT_FALSE(Regex::IsMatch("a\nb", "a.b"));
    EXPECT_TRUE(Regex::IsMatch("a\nb", "a.b", RegexOptions::Singleline));
    // Ideographic and no-break spaces are white space.
    EXPECT_EQ(Regex::Replace("a\u3000\u00A0 b", "\\s+", " "), "a b");
    // Case-sensitive alternation over Japanese and ASCII, as a word filter uses it.
    const Regex filter("suck|Suck|SUCK|ばか|ﾊﾞｶ");
    // SUCK matches in capitals and leaves its s behind; the mixed "sUck" is not in the list and
    // stays.
    EXPECT_EQ(filter.Replace("you ばか SUCKs sUck", "*"), "you * *s sUck");
}

TEST(RegexTest, SplitKeepsCapturesAndEmptyEnds) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Regex(",").Split("ja,12,,en"), (V{"ja", "12", "", "en"}));
    EXPECT_EQ(Regex(",").Split("abc"), (V{"abc"}));
    EXPECT_EQ(Regex("(-)").Split("a-b"), (V{"a", "-", "b"}));
    // An empty pattern matches at all four positions of "abc", before, between and after the
    // letters, which gives five pieces.
    EXPECT_EQ(Regex("").Split("abc"), (V{"", "a", "b", "c", ""}));
    EXPECT_EQ(Regex(",").Split(",a,"), (V{"", "a", ""}));
}

TEST(RegexTest, EscapeAndErrors) {
    const std::string literal = "a.b*c (1+1)? [x] {2} $^|\\ #";
    const Regex escaped(Regex::Escape(literal));
    EXPECT_TRUE(escaped.IsMatch(literal));
    // An unescaped dot would accept the x, so this fails only if Escape() made the dot literal.
    EXPECT_FALSE(escaped.IsMatch("axb*c (1+1)? [x] {2} $^|\\ #"));
    EXPECT_THROW(Regex("(unclosed"), RegexError);
    EXPECT_THROW(Regex("a{2,1}"), RegexError);
    // Copies share the compiled pattern and stay usable on their own.
    Regex copy = escaped;
    EXPECT_TRUE(copy.IsMatch(literal));
}

}  // namespace
}  // namespace engine
