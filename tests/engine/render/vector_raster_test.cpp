#include "engine/render/vector_raster.h"

#include <gtest/gtest.h>

#include "engine/scene/vector_shape.h"

namespace engine {
namespace {

// A 10 × 10 square with a 4 × 4 hole in the middle, in shape units (y down).
std::vector<VectorRing> SquareWithHole() {
    return {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}}};
}

TEST(VectorRaster, FillsInsideOutlinesEdgesAndLeavesHolesAndOutsideClear) {
    VectorStyle style{{1, 1, 1, 1}, {0, 0, 0, 1}, 1};
    // 4 pixels per unit, with one unit of margin around the square.
    Image image = RasterizeVector(SquareWithHole(), Rect(-1, -1, 12, 12), 48, 48, style);
    ASSERT_EQ(image.Width(), 48);
    struct Case {
        const char* where;
        int x, y;
        Rgba8 want;
    };
    const Case cases[] = {
        {"outside", 1, 1, {0, 0, 0, 0}},
        {"fill", 8, 24, {255, 255, 255, 255}},
        {"hole", 24, 24, {0, 0, 0, 0}},
        {"outline just inside the left edge", 4, 24, {0, 0, 0, 255}},
        {"nothing just outside the left edge", 3, 24, {0, 0, 0, 0}},
        {"outline around the hole", 15, 24, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(image.GetPixel(c.x, c.y), c.want) << c.where;
}

TEST(VectorRaster, AntialiasesAHalfCoveredPixelWithStraightAlpha) {
    VectorStyle style{{1, 0, 0, 1}, {0, 0, 0, 0}, 0};
    // The square's right edge at x = 10 falls inside pixel 4 (2.25 units a pixel).
    Image image = RasterizeVector({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, Rect(0, 0, 11.25f, 10), 5, 4, style);
    Rgba8 half = image.GetPixel(4, 1);
    EXPECT_EQ(half.r, 255) << "colour stays unpremultiplied";
    EXPECT_GT(half.a, 0);
    EXPECT_LT(half.a, 255);
}

TEST(VectorShapeAsset, RasterizesWholeShapeOrAPartAtADensity) {
    VectorShape shape(SquareWithHole(), "sq");
    EXPECT_EQ(shape.Bounds().width, 10);
    VectorStyle style;
    auto whole = shape.Rasterize(3, style);
    EXPECT_EQ(whole->Size().x, 30);
    EXPECT_EQ(whole->PixelsPerUnit(), 3);
    auto part = shape.RasterizeArea(Rect(0, 0, 5, 2.5f), 8, style);
    EXPECT_EQ(part->Size().x, 40);
    EXPECT_EQ(part->Size().y, 20);
    // A raster past the cap keeps the area and lowers the density instead of failing.
    auto capped = shape.RasterizeArea(shape.Bounds(), 1000, style, 256);
    EXPECT_EQ(capped->Size().x, 256);
    EXPECT_FLOAT_EQ(capped->PixelsPerUnit(), 25.6f);
}

}  // namespace
}  // namespace engine
