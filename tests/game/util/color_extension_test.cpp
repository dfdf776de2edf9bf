/*
 * Checks colour shifts made in HSV space, where an offset gives hue in degrees and saturation,
 * value and alpha in percent. Colours go in as RGB, are shifted and come back as RGB, so
 * comparisons use a small tolerance. Hue wraps around the circle while the other channels clamp to
 * 0..1, which is why a shift can be undone only if nothing clamped.
 */
#include <gtest/gtest.h>

#include "game/util/color_extension.h"
#include "game/util/color_hsv.h"

using engine::Color;
using game::ColorExtension;
using game::ColorHSV;

namespace {

void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

// RGBToHSV gives hue as a fraction of a turn; times 360 it becomes degrees, so 0.25 reads as 90.
float Hue(Color c) {
    float h, s, v;
    ColorExtension::RGBToHSV(c, h, s, v);
    return h * 360;
}

TEST(ColorShift, OffsetsInDegreesAndPercent) {
    const Color orange(1, 0.5f, 0, 0.8f);
    struct Case {
        const char* what;
        Color base;
        ColorHSV offset;
        Color expected;
    };
    // Example for the saturation clamp: (1, 0.5, 0.5) has saturation 0.5, adding 200 percent gives
    // 2.5, and the clamp to 1 yields pure red.
    const Case cases[] = {
        {"a full turn leaves the hue", orange, {360, 0, 0, 0}, orange},
        {"no offset", orange, {}, orange},
        {"value -100 is black, alpha kept", orange, {0, 0, -100, 0}, {0, 0, 0, 0.8f}},
        {"saturation -100 is grey at the value", orange, {0, -100, 0, 0}, {1, 1, 1, 0.8f}},
        {"red to green", {1, 0, 0, 1}, {120, 0, 0, 0}, {0, 1, 0, 1}},
        {"saturation clamps at 1", {1, 0.5f, 0.5f, 1}, {0, 200, 0, 0}, {1, 0, 0, 1}},
        {"alpha clamps at 0", orange, {0, 0, 0, -200}, orange.WithAlpha(0)},
        {"alpha clamps at 1", orange, {0, 0, 0, 50}, orange.WithAlpha(1)},
    };
    for (const Case& c : cases)
        ExpectColor(ColorExtension::CreateColor(c.base, c.offset), c.expected, c.what);
}

TEST(ColorShift, HueWrapsAroundInBothDirections) {
    const Color at350 = ColorExtension::HSVToRGB(350 / 360.0f, 1, 1);
    // 350 + 20 = 370 wraps to 10, and below, 10 - 20 = -10 wraps to 350.
    EXPECT_NEAR(Hue(ColorExtension::CreateColor(at350, {20, 0, 0, 0})), 10, 0.01f);
    const Color at10 = ColorExtension::HSVToRGB(10 / 360.0f, 1, 1);
    EXPECT_NEAR(Hue(ColorExtension::CreateColor(at10, {-20, 0, 0, 0})), 350, 0.01f);
    EXPECT_NEAR(Hue(ColorExtension::CreateColor(at350, {-20, 0, 0, 0})), 330, 0.01f);
    // Fractional offsets in turns.
    EXPECT_NEAR(Hue(ColorExtension::AddHSV(at10, 0.25f, 0, 0, 0)), 100, 0.01f);
}

TEST(ColorShift, ReverseUndoesAShiftThatDidNotClamp) {
    const Color base(0.2f, 0.6f, 0.4f, 0.5f);
    // Chosen to stay in range: saturation goes from about 0.67 to 0.47, value from 0.6 to 0.7 and
    // alpha from 0.5 to 0.8. A clamped channel would lose the amount cut off and the round trip
    // would fail.
    const ColorHSV offset{200, -20, 10, 30};
    const Color shifted = offset.GetColor(base);
    EXPECT_FALSE(shifted == base);
    ExpectColor(offset.GetReverse().GetColor(shifted), base, "round trip");
    EXPECT_EQ(offset.GetReverse(), (ColorHSV{-200, 20, -10, -30}));
}

}  // namespace
