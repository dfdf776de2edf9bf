/*
 * Pins down the exact text that formatting produces and that parsing accepts across cultures. Most
 * format tests are tables of culture, format string, value and expected text, run through one
 * shared loop; parsing and culture lookup have tables or direct checks of their own. An empty
 * culture name selects the invariant culture. Calls that name no culture use the process-wide
 * current one, so tests that change it reset it around their checks. The last test joins both
 * halves by parsing what was formatted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/platform/application.h"
#include "engine/platform/culture.h"
#include "engine/platform/culture_data.h"
#include "engine/platform/format.h"

namespace engine {
namespace {

// An unknown name records a failure but still returns the invariant culture, so the remaining rows
// of a table run too.
Culture C(const char* name) {
    std::optional<Culture> c = Culture::Find(name);
    if (!c) ADD_FAILURE() << "no culture " << name;
    return c.value_or(Culture::Invariant());
}

struct Case {
    const char* culture;
    const char* format;
    // Built from the literal in the row, so the literal's C++ type is part of the case: 0.1f and
    // 0.1, or int and int64_t, take different paths to their text.
    FormatArg value;
    const char* text;
};

// Uses EXPECT rather than ASSERT so that one wrong row does not hide the others; the message names
// the format and culture.
void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(Format(C(c.culture), c.format, c.value), c.text)
            << c.format << " in \"" << c.culture << "\"";
    }
}

// D counts digits without the sign, so -7 with D3 is "-007", and it never cuts longer numbers. N
// and F default to two decimals. Hindi groups three digits, then pairs. X shows two's complement
// at the argument's own width: -1 gives eight digits as int and sixteen as int64_t.
TEST(FormatTest, IntegersAndFixedPoint) {
    ExpectAll({
        {"en-US", "{0:D5}", 42, "00042"},
        {"en-US", "{0:D3}", 7, "007"},
        {"en-US", "{0:D3}", 1234, "1234"},
        {"en-US", "{0:D3}", -7, "-007"},
        {"en-US", "Name{0:D5}", 99999, "Name99999"},
        {"en-US", "{0:N0}", 1234567, "1,234,567"},
        {"de-DE", "{0:N0}", 1234567, "1.234.567"},
        {"ja-JP", "{0:N0}", 1234567, "1,234,567"},
        {"fr-FR", "{0:N0}", 1234567, "1\u202F234\u202F567"},
        {"hi-IN", "{0:N0}", 123456789, "12,34,56,789"},
        {"en-US", "{0:N0}", -999, "-999"},
        {"en-US", "{0:N}", 1234.5, "1,234.50"},
        {"de-DE", "{0:N2}", 1234.5, "1.234,50"},
        {"en-US", "{0:F1}", 3.14159, "3.1"},
        {"de-DE", "{0:F1}", 3.14159, "3,1"},
        {"en-US", "{0:F1}", 2.25, "2.3"},    // half away from zero
        {"en-US", "{0:F2}", 1.005, "1.01"},  // on the decimal form, not the binary value
        {"en-US", "{0:F0}", 2.5, "3"},
        {"en-US", "{0:F1}", -0.04, "0.0"},  // no minus on a rounded zero
        {"en-US", "{0:F}", 7, "7.00"},
        {"en-US", "{0:F1}", 0.15f, "0.2"},
        {"en-US", "{0:E2}", 12345.678, "1.23E+004"},
        {"en-US", "{0:e1}", -0.000125, "-1.3e-004"},
        {"en-US", "{0:P1}", 0.256, "25.6%"},
        {"en-US", "{0:X2}", 255, "FF"},
        {"en-US", "{0:x}", -1, "ffffffff"},
        {"en-US", "{0:X}", int64_t{-1}, "FFFFFFFFFFFFFFFF"},
        {"en-US", "{0:X4}", 10u, "000A"},
        {"en-US", "{0:X}", uint8_t{200}, "C8"},
    });
}

// Prints the fewest digits that still identify the value in its own type, so a third has 16 digits
// as double and 8 as float. Doubles turn to exponent form at 1E+15. Floats do so at 1E+07, but
// 16777216 stays plain because all eight of its digits are significant, while 123456789 has nine
// places for eight digits. Small values switch below 0.0001. Negative zero loses its sign.
TEST(FormatTest, GeneralFormatIsShortestRoundTrip) {
    ExpectAll({
        {"", "{0}", 0.1f, "0.1"},
        {"", "{0}", 0.1, "0.1"},
        {"", "{0}", 1.0 / 3, "0.3333333333333333"},
        {"", "{0}", 1.0f / 3, "0.33333334"},
        {"", "{0}", 1e15, "1E+15"},
        {"", "{0}", 1e14, "100000000000000"},
        {"", "{0}", 0.0001, "0.0001"},
        {"", "{0}", 0.00001, "1E-05"},
        {"", "{0}", 1e7f, "1E+07"},
        {"", "{0}", 16777216.0f, "16777216"},
        {"", "{0}", 123456789.0f, "1.2345679E+08"},
        {"", "{0}", std::numeric_limits<float>::max(), "3.4028235E+38"},
        {"", "{0}", std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {"", "{0}", std::numeric_limits<double>::denorm_min(), "5E-324"},
        {"", "{0}", -0.0, "0"},
        {"", "{0}", 2.5e-3, "0.0025"},
        {"de-DE", "{0}", -1.5, "-1,5"},
        {"", "{0}", 12345, "12345"},
        {"", "{0:G3}", 12345, "1.23E+04"},
        {"", "{0:G3}", 0.5, "0.5"},
        {"", "{0:g2}", 1234.0, "1.2e+03"},
        {"", "{0}", int64_t{-9223372036854775807 - 1}, "-9223372036854775808"},
        {"", "{0}", uint64_t{18446744073709551615u}, "18446744073709551615"},
        {"", "{0}", std::nan(""), "NaN"},
        {"", "{0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
        {"en-US", "{0}", std::numeric_limits<float>::infinity(), "\u221E"},
    });
}

// "0" forces a digit and "#" drops an insignificant zero, so "#" with 0 prints nothing. A comma
// between digit places groups; commas at the end of the integer part divide by 1000 each:
// 1234567890 with "0,,.0" becomes 1234.56789 and then "1234.6". Sections are positive, negative
// and zero. The choice looks at the rounded value, so 0.01 under "0.0" takes the zero section, and
// an empty negative section falls back to the first one with a minus.
TEST(FormatTest, CustomNumericFormats) {
    ExpectAll({
        {"en-US", "{0:00}", 5, "05"},
        {"en-US", "{0}:{0:00}", 3, "3:03"},
        {"en-US", "{0:00}", 123, "123"},
        {"en-US", "{0:0.0}", 2.25, "2.3"},
        {"de-DE", "{0:0.0}", 2.25, "2,3"},
        {"en-US", "{0:#,0}", 1234567, "1,234,567"},
        {"de-DE", "{0:#,0}", 1234567, "1.234.567"},
        {"en-US", "{0:#,##0.00}", 1234.5, "1,234.50"},
        {"en-US", "{0:#.##}", 0.5, ".5"},
        {"en-US", "{0:0.###}", 1.5, "1.5"},
        {"en-US", "{0:#}", 0, ""},
        {"en-US", "{0:.00}", 12.5, "12.50"},
        {"en-US", "{0:0%}", 0.25, "25%"},
        {"en-US", "{0:0,,.0}", 1234567890, "1234.6"},
        {"en-US", "{0:#,##0,}", 1234567, "1,235"},
        {"en-US", "{0:0.00E+00}", 12345, "1.23E+04"},
        {"en-US", "{0:0.0e0}", 0.000123, "1.2e-4"},
        {"en-US", "{0:0;(0);zero}", -5, "(5)"},
        {"en-US", "{0:0;(0);zero}", 0, "zero"},
        {"en-US", "{0:0.0;(0.0);zero}", 0.01, "zero"},
        {"en-US", "{0:0;;zero}", -5, "-5"},
        {"en-US", "{0:(###) ###-####}", int64_t{1234567890}, "(123) 456-7890"},
        {"en-US", "{0:'#'0}", 7, "#7"},
        {"en-US", "{0:\\#0}", 7, "#7"},
        {"en-US", "{0:+0;-0}", 3, "+3"},
        {"en-US", "{0:00.00}", -1.5f, "-01.50"},
    });
}

// "/" stands for the culture's date separator, so "yyyy/MM/dd" prints dots in German. A lone
// letter is a standard format; "%d" forces the custom reading, giving the day 24 instead of a full
// date. FFFF drops trailing zeros and, when nothing is left, the point as well. SpecifyKind only
// labels the time: the hour stays 21 and "o" gains a "Z".
TEST(FormatTest, DateTimesInCultures) {
    const DateTime evening(2024, 5, 3, 21, 5, 7, 120);
    const DateTime morning(2024, 12, 24, 9, 30, 0);
    ExpectAll({
        {"en-US", "{0:G}", evening, "5/3/2024 9:05:07 PM"},
        {"en-US", "{0}", evening, "5/3/2024 9:05:07 PM"},
        {"ja-JP", "{0:G}", evening, "2024/05/03 21:05:07"},
        {"de-DE", "{0:G}", evening, "03.05.2024 21:05:07"},
        {"", "{0:G}", evening, "05/03/2024 21:05:07"},
        {"en-US", "{0:g}", evening, "5/3/2024 9:05 PM"},
        {"ja-JP", "{0:g}", morning, "2024/12/24 9:30"},
        {"en-US", "{0:d}", morning, "12/24/2024"},
        {"en-US", "{0:t}", morning, "9:30 AM"},
        {"en-US", "{0:yyyyMMddHHmmss}", evening, "20240503210507"},
        {"ja-JP", "{0:yyyyMMddHHmmss}", evening, "20240503210507"},
        {"en-US", "{0:yyyy/MM/dd HH:mm}", evening, "2024/05/03 21:05"},
        {"de-DE", "{0:yyyy/MM/dd HH:mm}", evening, "2024.05.03 21:05"},
        {"en-US", "{0:dddd, MMMM d}", evening, "Friday, May 3"},
        {"de-DE", "{0:ddd d. MMM}", evening, "Fr. 3. Mai"},
        {"en-US", "{0:h:mm:ss.fff tt}", evening, "9:05:07.120 PM"},
        {"en-US", "{0:HH:mm:ss.FFFF}", morning, "09:30:00"},
        {"en-US", "{0:%d}", morning, "24"},
        {"en-US", "{0:yy 'y' \\M}", morning, "24 y M"},
        {"", "{0:s}", evening, "2024-05-03T21:05:07"},
        {"", "{0:o}", evening, "2024-05-03T21:05:07.1200000"},
        {"", "{0:o}", DateTime::SpecifyKind(evening, DateTimeKind::Utc),
         "2024-05-03T21:05:07.1200000Z"},
        {"", "{0:R}", DateTime::SpecifyKind(evening, DateTimeKind::Utc),
         "Fri, 03 May 2024 21:05:07 GMT"},
    });
}

// Letters are mapped (EEEE to dddd, a to tt, both y and yy to yyyy) and everything between them is
// quoted, so that separators print as written instead of being replaced by the culture's. The
// narrow space U+202F becomes a plain one, a doubled quote becomes an escaped one, and the
// unsupported QQQ vanishes but leaves its space.
TEST(FormatTest, IcuDatePatternsConvertToTheCustomNotation) {
    struct {
        const char* icu;
        const char* custom;
    } cases[] = {
        {"M/d/yy", "M'/'d'/'yyyy"},
        {"y\u5E74M\u6708d\u65E5EEEE", "yyyy'\u5E74'M'\u6708'd'\u65E5'dddd"},
        {"h:mm\u202Fa", "h':'mm' 'tt"},
        {"d 'de' MMMM 'de' y", "d' de 'MMMM' de 'yyyy"},
        {"H 'h' mm", "H' h 'mm"},
        {"HH''mm", "HH'\\''mm"},
        {"EEEE, d. MMMM y QQQ", "dddd', 'd'. 'MMMM' 'yyyy' '"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertIcuDatePattern(c.icu), c.custom) << c.icu;
    // The converted pattern formats as the quoted text says.
    EXPECT_EQ(Format(Culture::Invariant(), "{0:HH'\\''mm}", DateTime(2024, 1, 1, 9, 5, 0)),
              "09'05");
}

// Alignment applies after the format, right for positive widths and left for negative ones. Width
// counts characters and not UTF-8 bytes: "日本" is six bytes but gets one space in a width of 3. An
// empty optional prints as nothing. For time spans "c" ignores the culture, while "g" uses its
// decimal separator and drops trailing zeros.
TEST(FormatTest, CompositeAlignmentEscapesAndOtherTypes) {
    const Culture en = C("en-US");
    EXPECT_EQ(Format(en, "[{0,5}]", 42), "[   42]");
    EXPECT_EQ(Format(en, "[{0,-5}|{1,3}]", "ab", "日本"), "[ab   | 日本]");
    EXPECT_EQ(Format(en, "[{0,4:D3}]", 7), "[ 007]");
    EXPECT_EQ(Format(en, "{{{0}}}", 42), "{42}");
    EXPECT_EQ(Format(en, "{1}{0}{1}", 'a', std::string("b")), "bab");
    EXPECT_EQ(Format(en, "{0}/{1}", true, std::optional<int>()), "True/");
    EXPECT_EQ(Format(en, "{0:c}", TimeSpan(0, 1, 2, 3, 400)), "01:02:03.4000000");
    EXPECT_EQ(Format(C("de-DE"), "{0:g}", TimeSpan(0, 1, 2, 3, 400)), "1:02:03,4");
    EXPECT_EQ(Format(en, "+ {0}", std::optional<int>(5)), "+ 5");
    EXPECT_EQ(Format(en, "no items"), "no items");
}

TEST(FormatTest, MalformedFormatsThrow) {
    const Culture en = C("en-US");
    // Each is formatted with a single argument, so "{1}" is well formed but points past the end.
    for (const char* bad : {"{0", "{1}", "}", "{x}", "{0,}", "{0:D", "{0:{}"}) {
        EXPECT_THROW(Format(en, bad, 1), FormatError) << bad;
    }
    // These parse as composite strings but do not suit the value: D takes integers only, and Z and
    // Q are no standard formats for numbers and dates.
    EXPECT_THROW(Format(en, "{0:D2}", 1.5), FormatError);
    EXPECT_THROW(Format(en, "{0:Z}", 1), FormatError);
    EXPECT_THROW(Format(en, "{0:Q}", DateTime()), FormatError);
}

// 99 is the largest precision accepted and 100 already throws. F99 of 0.5 has 101 characters: the
// zero, the point and 99 decimals. Larger requests are refused rather than clamped, since a
// nine-digit precision would ask for about a gigabyte of text.
TEST(FormatTest, PrecisionsAreBounded) {
    const Culture en = C("en-US");
    EXPECT_EQ(Format(en, "{0:D99}", 7).size(), 99u);
    EXPECT_EQ(Format(en, "{0:F99}", 0.5).size(), 101u);
    for (const char* huge : {"{0:F100}", "{0:F999999999}", "{0:N999999999}", "{0:D999999999}",
                             "{0:E999999999}", "{0:P999999999}", "{0:X999999999}"})
        EXPECT_THROW(Format(en, huge, 1), FormatError) << huge;
}

// Covers the overloads that take no culture; an explicit culture still wins over the current one.
TEST(FormatTest, ToStringUsesTheCurrentCulture) {
    Application::ResetForTests();
    ASSERT_TRUE(Culture::SetCurrent("de-DE"));
    EXPECT_EQ(ToString(1234.5, "N1"), "1.234,5");
    EXPECT_EQ(Format("{0}", 0.5f), "0,5");
    EXPECT_EQ(ToString(0.5, "F1", Culture::Invariant()), "0.5");
    // The current culture is shared by the whole process, so German separators would otherwise
    // carry over into later tests.
    Culture::ResetCurrentForTests();
}

// Lookup accepts "_" for "-" and any letter case, and returns the canonical spelling. It does not
// fall back to the parent: "en-QQ" finds nothing although "en" exists. FindSpecific adds a default
// region to a neutral name and leaves a name with a region alone.
TEST(CultureTest, FindsCulturesByName) {
    EXPECT_EQ(C("ja_JP").Name(), "ja-JP");
    EXPECT_EQ(C("EN-us").Name(), "en-US");
    EXPECT_EQ(C("ja-JP").EnglishName(), "Japanese (Japan)");
    EXPECT_EQ(C("de").EnglishName(), "German");
    EXPECT_TRUE(C("de").IsNeutral());
    EXPECT_TRUE(Culture::Find("")->IsInvariant());
    for (const char* unknown : {"xx-YY", "qq", "en-QQ", "not a name", "ja-JP-x-y-z-"})
        EXPECT_FALSE(Culture::Find(unknown).has_value()) << unknown;

    EXPECT_EQ(Culture::FindSpecific("ja")->Name(), "ja-JP");
    EXPECT_EQ(Culture::FindSpecific("zh")->Name(), "zh-CN");
    EXPECT_EQ(Culture::FindSpecific("zh-TW")->Name(), "zh-TW");
    EXPECT_EQ(Culture::FindSpecific("en")->Name(), "en-US");
}

TEST(CultureTest, AllListsNeutralCulturesBeforeTheirRegions) {
    const std::vector<Culture>& all = Culture::All();
    ASSERT_GT(all.size(), 300u);
    // Returns the first exact match in list order, as a caller scanning the list by English name
    // would get it; "none" keeps a miss apart from the invariant culture's empty name.
    auto firstNamed = [&](const std::string& english) -> std::string {
        for (const Culture& c : all)
            if (c.EnglishName() == english) return c.Name();
        return "none";
    };
    EXPECT_EQ(firstNamed("Japanese"), "ja");
    EXPECT_EQ(firstNamed("English"), "en");
    EXPECT_EQ(firstNamed("Klingon"), "none");
}

// The device locale is read when no current culture is held, so each change of locale needs a
// reset before it shows. A failed SetCurrent leaves the current culture as it was, and the locale
// "C" leads to the invariant one.
TEST(CultureTest, CurrentCultureStartsFromTheDeviceLocale) {
    Application::ResetForTests();
    Application::SetDeviceLocale("ja_JP.UTF-8");
    Culture::ResetCurrentForTests();
    EXPECT_EQ(Culture::Current().Name(), "ja-JP");
    EXPECT_FALSE(Culture::SetCurrent("xx-YY"));
    EXPECT_EQ(Culture::Current().Name(), "ja-JP");
    Application::SetDeviceLocale("C");
    Culture::ResetCurrentForTests();
    EXPECT_TRUE(Culture::Current().IsInvariant());
    Application::ResetForTests();
}

// Upper case can lengthen the text, as "ß" becomes "SS", and Turkish maps "i" to the dotted
// capital U+0130.
TEST(CultureTest, CaseMappingFollowsTheLanguage) {
    EXPECT_EQ(C("en-US").ToUpper("straße i"), "STRASSE I");
    EXPECT_EQ(C("tr-TR").ToUpper("i"), "\u0130");
    EXPECT_EQ(Culture::Invariant().ToLower("ÀB"), "àb");
}

// Surrounding spaces and one sign are accepted; group separators, decimals and trailing text are
// not. Out of range gives nullopt, not a clamped value: 2147483647 parses and 2147483648 does not.
TEST(ParseTest, Integers) {
    const Culture inv = Culture::Invariant();
    struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+5", 5},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", {}},
        {"1,234", {}},
        {"", {}},
        {"  ", {}},
        {"12a", {}},
        {"-", {}},
        {"1.0", {}},
        {"99999999999999999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text, inv), c.value) << c.text;
    // The minimum has a magnitude one larger than the maximum, so the same digits are valid only
    // with the minus.
    EXPECT_EQ(ParseInt64("-9223372036854775808", inv), INT64_MIN);
    EXPECT_EQ(ParseInt64("9223372036854775808", inv), std::nullopt);
    // A culture's own minus sign (U+2212 in Norwegian) and the ASCII one both work.
    EXPECT_EQ(ParseInt("\u22123", C("nb-NO")), -3);
    EXPECT_EQ(ParseInt("-3", C("nb-NO")), -3);
}

// Unlike integers, group separators are allowed and are not checked for position, so German "1.5"
// reads as 15, though one may not lead. Too large a magnitude gives infinity and too small gives
// zero, while text without digits, or an "e" without an exponent, gives nullopt.
TEST(ParseTest, FloatingPoint) {
    struct {
        const char* culture;
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"", "1.5", 1.5},
        {"", " -0.25 ", -0.25},
        {"", "1e3", 1000.0},
        {"", "1,234.5", 1234.5},
        {"", ".5", 0.5},
        {"", "5.", 5.0},
        {"de-DE", "1,5", 1.5},
        {"de-DE", "1.234,5", 1234.5},
        {"fr-FR", "1 234,5", 1234.5},
        {"", "1e400", INFINITY},
        {"", "-1e400", -INFINITY},
        {"", "1e-400", 0.0},
        {"", "Infinity", INFINITY},
        {"", "abc", {}},
        {"", "", {}},
        {"", "1.2.3", {}},
        {"", "e5", {}},
        {"", "1e", {}},
        {"de-DE", "1.5", 15.0},
        {"", ",5", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDouble(c.text, C(c.culture)), c.value) << c.text;
    // Checked apart from the table because NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN", Culture::Invariant())));
    EXPECT_EQ(ParseFloat("0.1", Culture::Invariant()), 0.1f);
    // Lies just past the largest float, far enough that rounding goes to infinity and not back to
    // the maximum.
    EXPECT_EQ(ParseFloat("3.4028236e38", Culture::Invariant()), INFINITY);
}

TEST(ParseTest, FormattedNumbersReadBack) {
    // "G" text of any float or double parses back to the same value.
    const Culture de = C("de-DE");
    // Includes the smallest denormal double, and the float list has a denormal as well, where the
    // fewest digits are available. Both directions must use the same culture: the comma in "0,1"
    // would be a group separator under the invariant one.
    for (double d : {0.1, 1.0 / 3, 1e-300, 123456.789, -2.5e20, 5e-324}) {
        EXPECT_EQ(ParseDouble(ToString(d, "G", de), de), d) << d;
        EXPECT_EQ(ParseDouble(ToString(d, "R", de), de), d) << d;
    }
    for (float f : {0.1f, 1.0f / 3, 1e-40f, 16777217.0f, -3.4e38f})
        EXPECT_EQ(ParseFloat(ToString(f, "", de), de), f) << f;
}

}  // namespace
}  // namespace engine
