/*
 * Generates shape images and checks chosen pixels by their alpha, which holds the coverage, while
 * the colour must stay white throughout. Further tests check that equal arguments give equal
 * images and that an oversized radius is limited.
 */
#include "engine/render/shapes.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Narrows the check to coverage: 0 is outside the shape, 255 fully inside, and values between mark
// a smoothed edge.
int Alpha(const Image& image, int x, int y) {
    return image.GetPixel(x, y).a;
}

TEST(Shapes, CoverageInsideEdgesAndCorners) {
    const SlicedImage rr = Shapes::RoundedRectangle(40, 20, 8);
    EXPECT_EQ(rr.border, 8);
    EXPECT_EQ(Alpha(rr.image, 20, 10), 255);
    EXPECT_EQ(Alpha(rr.image, 20, 0), 255) << "straight edge is solid";
    EXPECT_EQ(Alpha(rr.image, 0, 0), 0) << "rounded corner is cut away";
    EXPECT_EQ(Alpha(rr.image, 39, 19), 0);
    // Along the corner arc the coverage is partial: anti-aliased.
    int partial = 0;
    // Row 2 crosses the corner arc within the first eight columns, the corner's radius.
    for (int i = 0; i < 8; ++i) {
        const int a = Alpha(rr.image, i, 2);
        if (a > 0 && a < 255) ++partial;
    }
    EXPECT_GE(partial, 1);

    const Image circle = Shapes::Circle(32);
    EXPECT_EQ(Alpha(circle, 16, 16), 255);
    EXPECT_EQ(Alpha(circle, 0, 0), 0);
    EXPECT_EQ(Alpha(circle, 31, 31), 0);
    EXPECT_GT(Alpha(circle, 16, 0), 100) << "top edge touches the square";

    const Image ring = Shapes::Ring(32, 4);
    EXPECT_EQ(Alpha(ring, 16, 16), 0) << "hole in the middle";
    // The band lies 12 to 16 pixels from the centre. This pixel is about 13.5 away, the next one
    // only about 7.5 and so in the hole.
    EXPECT_EQ(Alpha(ring, 16, 2), 255);
    EXPECT_EQ(Alpha(ring, 16, 8), 0);

    const Image star = Shapes::Star(64, 5, 0.4f);
    EXPECT_EQ(Alpha(star, 32, 32), 255);
    EXPECT_GT(Alpha(star, 32, 1), 0) << "first tip points up";
    EXPECT_EQ(Alpha(star, 32, 62), 0) << "a gap between the two lower tips";
    EXPECT_EQ(Alpha(star, 0, 0), 0);
}

TEST(Shapes, WhiteEverywhereAndDeterministic) {
    const Image a = Shapes::Star(48, 6, 0.5f);
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba8 p = a.GetPixel(x, y);
            ASSERT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << x << "," << y;
        }
    }
    EXPECT_EQ(Shapes::Star(48, 6, 0.5f), a);
    EXPECT_EQ(Shapes::RoundedRectangle(30, 30, 6).image, Shapes::RoundedRectangle(30, 30, 6).image);
}

TEST(Shapes, RadiusAndBorderAreClamped) {
    const SlicedImage pill = Shapes::RoundedRectangle(40, 10, 100);
    // The radius is cut to half the shorter side, 10 / 2 = 5.
    EXPECT_EQ(pill.border, 5);
    EXPECT_EQ(Alpha(pill.image, 20, 5), 255);
    EXPECT_EQ(Alpha(pill.image, 0, 0), 0);
    const SlicedImage square = Shapes::RoundedRectangle(10, 10, 0);
    EXPECT_EQ(square.border, 0);
    EXPECT_EQ(Alpha(square.image, 0, 0), 255);
}

}  // namespace
}  // namespace engine
