/*
 * Checks the conversion of ad unit ids between the plain form, a fixed head followed by two
 * numbers, and the scrambled form, two hexadecimal numbers with a slash between them. Input that
 * is neither gives an empty string when decoded and no result when encoded.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ads/ad_id.h"
#include "game/ads/ad_unit_base.h"

namespace {

using game::AdUnitBase;
namespace AdId = game::AdId;

TEST(AdIdTest, PlainIdsFromSceneText) {
    const std::string head(AdId::IDHead());
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // The too large case has 17 hexadecimal digits, which is 2^64, one more than 64 bits can hold.
    const std::vector<Case> cases{
        {"empty", "", ""},
        {"white space", "  \t", ""},
        {"already plain", head + "123/456", head + "123/456"},
        {"zero scrambles to the keys",
         "0/0",
         head + std::to_string(AdId::PubIDKey) + "/" + std::to_string(AdId::UnitIDKey)},
        {"no separator", "12", ""},
        {"three parts", "1/2/3", ""},
        {"not hexadecimal", "12g/1", ""},
        {"a prefix is not hexadecimal", "0x12/1", ""},
        {"too large", "10000000000000000/1", ""},
        {"sign", "-1/1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdUnitBase::GetPlaneID(c.input), c.expected);
    }
}

TEST(AdIdTest, ScrambledIdsRoundTrip) {
    const std::string plain = std::string(AdId::IDHead()) + "9876543210123456/1122334455";
    const auto scrambled = AdId::EncryptID(plain);
    // Stops the test here on failure, as the lines below dereference the result.
    ASSERT_TRUE(scrambled);
    EXPECT_EQ(scrambled->find(AdId::IDHead()), std::string::npos);
    EXPECT_EQ(AdId::DecryptID(*scrambled), plain);
    EXPECT_FALSE(AdId::EncryptID("other-pub-1/2"));
    // The head is right but the second number is missing.
    EXPECT_FALSE(AdId::EncryptID(std::string(AdId::IDHead()) + "1"));
}

}  // namespace
