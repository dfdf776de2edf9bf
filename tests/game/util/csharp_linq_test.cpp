/*
 * Checks small helpers for dates, bit packing, blank text, line splitting and random choice,
 * mostly through tables of input and expected result. The emphasis is on the edges: ticks beyond
 * the range of a date, bit counts that do not fill a byte, absent as opposed to empty values, and
 * mixed line ends. The line range is also checked for owning its text and for being enumerable
 * twice.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/util/csharp_extension.h"
#include "game/util/linq_extension.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using game::CSharpExtension;
using game::LinqExtension;

namespace {

TEST(AddNoException, SaturatesAtBothEndsAndKeepsTheKind) {
    struct Case {
        DateTime start;
        TimeSpan span;
        std::int64_t ticks;
    };
    // Both starts lie 10 ticks from an end of the range, so a one-day step overshoots while a span
    // of 5 ticks from nearMin still adds normally to 15. TimeSpan::MaxValue checks that clamping
    // holds even where plain tick addition could overflow.
    const DateTime nearMax(DateTime::MaxTicks - 10, DateTimeKind::Local);
    const DateTime nearMin(10, DateTimeKind::Utc);
    const Case cases[] = {
        {nearMax, TimeSpan::FromDays(3650), DateTime::MaxTicks},
        {nearMax, TimeSpan::MaxValue(), DateTime::MaxTicks},
        {nearMin, TimeSpan::FromDays(-1), DateTime::MinTicks},
        {nearMin, TimeSpan::MinValue(), DateTime::MinTicks},
        {nearMin, TimeSpan(5), 15},
        {nearMax, TimeSpan::Zero(), DateTime::MaxTicks - 10},
    };
    for (const Case& c : cases) {
        const DateTime r = CSharpExtension::AddNoException(c.start, c.span);
        EXPECT_EQ(r.Ticks(), c.ticks) << c.span.Ticks();
        EXPECT_EQ(r.Kind(), c.start.Kind());
    }
}

TEST(BitPacking, NineBitsTakeTwoBytesAndComeBackAsSixteen) {
    const std::vector<bool> bits{true, false, true, true, false, false, false, false, true};
    const auto bytes = CSharpExtension::ToByteArray(bits);
    ASSERT_TRUE(bytes);
    // The first bit goes to the lowest position: bits 0, 2 and 3 give 1 + 4 + 8 = 0b1101, and the
    // ninth bit starts a second byte.
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0b00001101, 0b00000001}));

    const auto back = CSharpExtension::ToBitArray(bytes);
    ASSERT_TRUE(back);
    // Bytes carry no bit count, so the way back yields 2 * 8 = 16 bits, the last seven being false
    // padding.
    ASSERT_EQ(back->size(), 16u);
    EXPECT_EQ(std::vector<bool>(back->begin(), back->begin() + 9), bits);
    EXPECT_EQ(std::vector<bool>(back->begin() + 9, back->end()), std::vector<bool>(7, false));

    // Absent input stays absent, while an empty bit list gives a present, empty byte array.
    EXPECT_FALSE(CSharpExtension::ToByteArray(std::nullopt));
    EXPECT_FALSE(CSharpExtension::ToBitArray(std::nullopt));
    EXPECT_EQ(CSharpExtension::ToByteArray(std::vector<bool>{})->size(), 0u);
}

TEST(IsNullOrWhiteSpace, AbsentEmptyAndUnicodeBlanks) {
    EXPECT_TRUE(CSharpExtension::IsNullOrWhiteSpace(std::optional<std::string>()));
    // Blanks beyond ASCII are given as UTF-8 bytes, so the check has to decode the text rather
    // than test single bytes.
    const std::map<std::string, bool> cases{
        {"", true},          {" \t\r\n", true}, {"\xE3\x80\x80", true},   // ideographic space
        {"\xC2\xA0", true},  {" a ", false},    {"\xE3\x81\x82", false},  // あ
        {"\xE3\x80", false},  // cut short: not UTF-8, not blank
    };
    for (const auto& [text, blank] : cases)
        EXPECT_EQ(CSharpExtension::IsNullOrWhiteSpace(text), blank) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    // Lines come as views into the range, which lives until the loop ends, so they are copied into
    // strings before being returned.
    for (std::string_view line : LinqExtension::ReadLines(text)) out.emplace_back(line);
    return out;
}

TEST(ReadLines, SplitsAtEveryLineEndWithoutATrailingEmptyLine) {
    using V = std::vector<std::string>;
    // A carriage return followed by a line feed is one line end, but "\n\r" is two, which gives
    // "a" and then an empty line.
    const std::vector<std::pair<std::string, V>> cases{
        {"", V{}},
        {"a", V{"a"}},
        {"a\n", V{"a"}},
        {"a\nb\n", V{"a", "b"}},
        {"a\r\nb\r\n", V{"a", "b"}},
        {"a\rb", V{"a", "b"}},
        {"\n", V{""}},
        {"a\n\nb", V{"a", "", "b"}},
        {"a\r\n\r\n", V{"a", ""}},
        {"a\n\r", V{"a", ""}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(Lines(text), lines) << text;
}

TEST(ReadLines, EveryEnumerationStartsAgainAndTheRangeOwnsItsText) {
    // The source string dies when the lambda returns, so the lines are valid below only if the
    // range holds its own copy of the text.
    auto range = [] {
        std::string temporary = "one\ntwo";
        return LinqExtension::ReadLines(temporary);
    }();
    std::vector<std::string> first(range.begin(), range.end());
    std::vector<std::string> second(range.begin(), range.end());
    EXPECT_EQ(first, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(second, first);
}

TEST(RandomAt, ReachesEveryElementAndRefusesAnEmptySequence) {
    // A fixed seed makes the counts below repeatable. With 300 draws over three items about 100
    // each are expected, so the floor of 50 leaves a wide margin.
    engine::Random::InitState(7);
    const std::vector<int> items{10, 20, 30};
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[LinqExtension::RandomAt(items)];
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& [value, count] : seen) EXPECT_GT(count, 50) << value;

    EXPECT_THROW(LinqExtension::RandomAt(std::vector<int>{}), std::out_of_range);
}

}  // namespace
