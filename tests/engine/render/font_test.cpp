/*
 * Checks fonts built from a chain of face files and the atlas that packs their glyphs into
 * textures. A font picks a face for each character and supplies its metrics and bitmap; the atlas
 * asks it for a bitmap the first time a glyph is needed and answers later requests from its pages.
 * Sizes are mostly compared with one another instead of with fixed numbers, which leaves room for
 * different faces. NullRenderer stands in for the graphics side, so no window is needed.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include "engine/render/glyph_atlas.h"
#include "engine/render/null_renderer.h"

namespace engine {
namespace {

TEST(Font, DefaultChainCoversLatinAndJapanese) {
    const auto font = Font::Default();
    ASSERT_GE(font->Files().size(), 2u);
    EXPECT_EQ(font->FaceIndexFor(U'A'), 0);
    const int kana = font->FaceIndexFor(U'あ');
    const int kanji = font->FaceIndexFor(U'漢');
    // Without this check, two lookups that both failed could return the same value and pass the
    // comparison below.
    ASSERT_GE(kana, 0);
    EXPECT_EQ(kana, kanji);
    EXPECT_TRUE(font->Glyph(U'あ', 20, FontStyle::Normal).provided);
    EXPECT_GT(font->Glyph(U'あ', 20, FontStyle::Normal).advance, 0);
    // A character no face has is reported, not silently dropped.
    EXPECT_FALSE(font->Glyph(0x10FFFD, 20, FontStyle::Normal).provided);

    const auto japanese = Font::ForLanguage("ja");
    EXPECT_EQ(japanese->FaceIndexFor(U'あ'), 0) << "a Japanese face comes first";
    // A Latin letter also comes from the first face, so mixed text in this chain keeps to one
    // design.
    EXPECT_EQ(japanese->FaceIndexFor(U'A'), 0);
}

TEST(Font, MetricsFollowThePixelSize) {
    const auto font = Font::Default();
    const FontMetrics small = font->Metrics(16), large = font->Metrics(32);
    EXPECT_GT(small.ascent, 0);
    EXPECT_GT(small.descent, 0);
    // The allowance of one pixel covers the separate rounding of the three values; the tolerance
    // of 2 below does the same for doubled sizes.
    EXPECT_GE(small.lineHeight, small.ascent + small.descent - 1);
    EXPECT_NEAR(large.lineHeight, 2 * small.lineHeight, 2);
    EXPECT_NEAR(font->Glyph(U'M', 32, FontStyle::Normal).advance,
                2 * font->Glyph(U'M', 16, FontStyle::Normal).advance, 2);
    EXPECT_GT(font->Glyph(U'M', 32, FontStyle::Bold).advance,
              font->Glyph(U'M', 32, FontStyle::Normal).advance)
        << "bold is wider, synthetic or not";
    // "AV" kerns in most sans-serif faces; kerning never crosses faces.
    EXPECT_LE(font->Kerning(U'A', U'V', 32, FontStyle::Normal), 0);
    EXPECT_EQ(font->Kerning(U'A', U'あ', 32, FontStyle::Normal), 0);
}

TEST(Font, RasterizedGlyphSitsOnTheBaseline) {
    const auto font = Font::Default();
    const GlyphBitmap a = font->Rasterize(U'A', 32, FontStyle::Normal);
    const GlyphMetrics m = font->Glyph(U'A', 32, FontStyle::Normal);
    ASSERT_GT(a.width, 0);
    // offsetY is the top edge measured downwards from the baseline, so it is negative for rows
    // above it. An A 23 pixels high would have offsetY -23, a bottom edge at 0 and maxY 23.
    EXPECT_EQ(a.offsetY + a.height, 0) << "'A' stands on the baseline";
    EXPECT_EQ(-a.offsetY, m.maxY);
    const GlyphBitmap g = font->Rasterize(U'g', 32, FontStyle::Normal);
    EXPECT_GT(g.offsetY + g.height, 0) << "'g' descends below it";
    // A space has no pixels, so callers have to expect a bitmap of width 0.
    EXPECT_EQ(font->Rasterize(U' ', 32, FontStyle::Normal).width, 0);
}

TEST(Font, MissingFileIsAnErrorNamingIt) {
    try {
        // Reaching FAIL() means that nothing was thrown; an exception of another type would not be
        // caught and fails the test as well.
        Font::FromFiles({FontFile{"/no/such/font.ttf", 0, ""}});
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(e.Path(), "/no/such/font.ttf");
    }
}

TEST(GlyphAtlas, RasterizesEachGlyphOnceAndWorksWithoutDrawing) {
    NullRenderer renderer;
    GlyphAtlas atlas(renderer);
    const auto font = Font::Default();
    // The result is a reference into the atlas, and all checks on it come before the next lookup.
    const AtlasGlyph& first = atlas.Glyph(*font, U'Q', 24, FontStyle::Normal);
    EXPECT_EQ(atlas.RasterizedCount(), 1u);
    EXPECT_FALSE(first.Blank());
    EXPECT_GT(first.u1, first.u0);
    EXPECT_GT(first.v1, first.v0);
    EXPECT_EQ(atlas.PageCount(), 1);
    EXPECT_EQ(renderer.TextureSize(first.texture), (Vector2Int{1024, 1024}));

    atlas.Glyph(*font, U'Q', 24, FontStyle::Normal);
    EXPECT_EQ(atlas.RasterizedCount(), 1u);
    atlas.Glyph(*font, U'Q', 25, FontStyle::Normal);
    atlas.Glyph(*font, U'Q', 24, FontStyle::Bold);
    // Size and style are part of a glyph's identity: 24 normal, 25 normal and 24 bold make three,
    // and the repeated request adds none.
    EXPECT_EQ(atlas.RasterizedCount(), 3u);

    // Another Font object over the same files shares the glyphs.
    const auto same = Font::FromFiles(font->Files());
    atlas.Glyph(*same, U'Q', 24, FontStyle::Normal);
    EXPECT_EQ(atlas.RasterizedCount(), 3u);
}

TEST(GlyphAtlas, AddsPagesWhenFullAndNeverOverlapsGlyphs) {
    NullRenderer renderer;
    // Small pages force an overflow: with cells of 30 by 30 pixels, for example, a page of 128
    // would hold 4 by 4, or 16 of the 26 letters.
    GlyphAtlas atlas(renderer, 128);
    const auto font = Font::Default();
    struct Box {
        TextureId page;
        float u0, v0, u1, v1;
    };
    std::vector<Box> boxes;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        const AtlasGlyph& g = atlas.Glyph(*font, c, 40, FontStyle::Normal);
        ASSERT_FALSE(g.Blank());
        // Copies the values, so the comparison below doesn't depend on references staying valid
        // while more glyphs and pages are added.
        boxes.push_back({g.texture, g.u0, g.v0, g.u1, g.v1});
    }
    EXPECT_GT(atlas.PageCount(), 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_LE(a.u1, 1.0f);
        EXPECT_LE(a.v1, 1.0f);
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            // Boxes overlap only on the same page and in both directions. The strict comparisons
            // allow shared edges: 0 to 0.25 and 0.25 to 0.5 don't overlap.
            const bool overlap =
                a.page == b.page && a.u0 < b.u1 && b.u0 < a.u1 && a.v0 < b.v1 && b.v0 < a.v1;
            EXPECT_FALSE(overlap) << "glyphs " << i << " and " << j;
        }
    }
    atlas.Clear();
    EXPECT_EQ(atlas.PageCount(), 0);
    EXPECT_EQ(renderer.TextureCount(), 1) << "pages are released, the white texture stays";
}

}  // namespace
}  // namespace engine
