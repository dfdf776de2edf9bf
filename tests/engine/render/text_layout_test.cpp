/*
 * Lays out strings and checks the resulting lines, glyph quads, sizes and counters, then draws
 * some quads to see that the ink lands inside them. A layouter takes its glyphs from an atlas,
 * which keeps them in textures of a renderer; most tests use a null renderer because no pixels are
 * needed. Many expectations are measured rather than fixed: a test first lays out a sample, then
 * derives a box from its size, so it does not depend on the font's exact metrics.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/null_renderer.h"
#include "engine/render/offscreen_renderer.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so the atlas and the layout cache start empty and
// their counters can be compared with exact numbers.
class TextLayoutTest : public ::testing::Test {
  protected:
    // Fields not set here keep the defaults of TextSettings; a test changes the one it is about on
    // the returned copy.
    TextSettings Settings(float width, float height, int fontSize = 20) {
        TextSettings s;
        s.font = Font::Default();
        s.fontSize = fontSize;
        s.size = {width, height};
        return s;
    }
    // The text of each shown line, rebuilt from the characters' source offsets.
    std::vector<std::string> Lines(const std::string& text, const TextLayoutResult& r) {
        // A character's text runs from its own offset to that of the next character, or to the end
        // of the text for the last one, so characters of several bytes stay whole. Markup between
        // two characters would be counted as part of the first, so this suits plain text only.
        std::vector<std::string> out;
        for (const TextLine& line : r.lines) {
            std::string s;
            for (int c = line.firstCharacter; c < line.firstCharacter + line.characterCount; ++c) {
                const int begin = r.characters[c].sourceIndex;
                const int end = c + 1 < static_cast<int>(r.characters.size())
                                    ? r.characters[c + 1].sourceIndex
                                    : static_cast<int>(text.size());
                s += text.substr(begin, end - begin);
            }
            // Spaces and line breaks at the end of a line are dropped, so that "aaaa bbbb"
            // compares equal whether or not the line kept the space it was wrapped at.
            while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            out.push_back(s);
        }
        return out;
    }
    // Tells whether a finished layout stays inside its box: no line too wide, none cut off, and
    // the height within the limit. The 0.01 absorbs rounding of the floats.
    bool Fits(const TextLayoutResult& r, const TextSettings& s) {
        for (const TextLine& line : r.lines) {
            if (line.width > s.size.x + 0.01f) return false;
        }
        return !r.truncated && r.height <= s.size.y + 0.01f;
    }

    // The order of these three matters: members are built from top to bottom, and each of the
    // later two is given the one before it.
    NullRenderer renderer_;
    GlyphAtlas atlas_{renderer_};
    TextLayouter layouter_{atlas_};
};

TEST_F(TextLayoutTest, AlignsTheBlockInTheRectangle) {
    const float W = 300, H = 100;
    struct Case {
        TextAnchor anchor;
        float h, v;  // 0 = left/top, 0.5 = centre, 1 = right/bottom
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},          {TextAnchor::UpperCenter, 0.5f, 0},
        {TextAnchor::UpperRight, 1, 0},         {TextAnchor::MiddleLeft, 0, 0.5f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
        {TextAnchor::LowerLeft, 0, 1},          {TextAnchor::LowerCenter, 0.5f, 1},
        {TextAnchor::LowerRight, 1, 1},
    };
    for (const Case& c : cases) {
        TextSettings s = Settings(W, H);
        s.alignment = c.anchor;
        const auto r = layouter_.Layout("Hello", s);
        ASSERT_EQ(r->lines.size(), 1u);
        const TextLine& line = r->lines[0];
        EXPECT_NEAR(line.left, (W - line.width) * c.h, 1.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(line.top, (H - r->height) * c.v, 1.0f) << static_cast<int>(c.anchor);
        // Glyphs lie within their line.
        for (const GlyphQuad& q : r->glyphs) {
            // Ink may reach a little past the line's own box, so a small margin is allowed.
            EXPECT_GE(q.x0, line.left - 2);
            EXPECT_LE(q.x1, line.left + line.width + 2);
            EXPECT_GE(q.y0, line.top - 1);
            EXPECT_LE(q.y1, line.top + line.height + 1);
        }
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesNewlinesAndInsideLongWords) {
    TextSettings s = Settings(1000, 1000);
    // Measured in a box far wider than the text, so this is the width of both words on one line.
    // Two more units then hold this pair but not a third word.
    const float wordPair = layouter_.PreferredSize("aaaa bbbb", s).x;
    s.size.x = wordPair + 2;
    const std::string text = "aaaa bbbb cccc dddd";
    auto r = layouter_.Layout(text, s);
    EXPECT_EQ(Lines(text, *r), (std::vector<std::string>{"aaaa bbbb", "cccc dddd"}));

    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    r = layouter_.Layout(text, s);
    ASSERT_EQ(r->lines.size(), 1u);
    EXPECT_GT(r->lines[0].width, s.size.x);

    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    // "\r\n" counts as one break, so the "\n" after it ends an empty line and the text has four
    // lines in all.
    const std::string breaks = "one\ntwo\r\n\nthree";
    r = layouter_.Layout(breaks, s);
    EXPECT_EQ(Lines(breaks, *r), (std::vector<std::string>{"one", "two", "", "three"}));

    const std::string longWord = "abcdefghijklmnopqrstuvwxyz";
    // The word has no spaces and is wider than this box, so it can only be broken between letters.
    s.size.x = wordPair / 2;
    r = layouter_.Layout(longWord, s);
    EXPECT_GT(r->lines.size(), 1u);
    std::string joined;
    for (const std::string& l : Lines(longWord, *r)) joined += l;
    // Joining the lines gives back the word, so no letter is lost or doubled at a break.
    EXPECT_EQ(joined, longWord);
    for (const TextLine& line : r->lines) EXPECT_LE(line.width, s.size.x + 0.01f);
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitUnlessOverflowing) {
    TextSettings s = Settings(1000, 1);
    // The preferred height counts the whole text even though a box of height 1 cannot show the
    // line, so it can be used to measure one line.
    const float lineHeight = layouter_.Layout("A", s)->preferredHeight;
    // Two lines need 2 line heights and fit into 2.5; the third would need 3 and is dropped.
    s.size.y = lineHeight * 2.5f;
    auto r = layouter_.Layout("1\n2\n3", s);
    EXPECT_EQ(r->lines.size(), 2u);
    EXPECT_TRUE(r->truncated);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    r = layouter_.Layout("1\n2\n3", s);
    EXPECT_EQ(r->lines.size(), 3u);
    EXPECT_FALSE(r->truncated);
    EXPECT_NEAR(r->preferredHeight, 3 * lineHeight, 0.01f);

    s.size.y = lineHeight / 2;
    s.verticalOverflow = VerticalWrapMode::Truncate;
    EXPECT_TRUE(layouter_.Layout("1", s)->lines.empty()) << "not even the first line fits";
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    TextSettings s = Settings(1000, 1000);
    const auto single = layouter_.Layout("A\nB", s);
    s.lineSpacing = 2;
    const auto doubled = layouter_.Layout("A\nB", s);
    // Compares the distance between baselines, since that is what the spacing scales: a factor of
    // 2 must double it.
    const float gap1 = single->lines[1].baseline - single->lines[0].baseline;
    const float gap2 = doubled->lines[1].baseline - doubled->lines[0].baseline;
    EXPECT_NEAR(gap2, 2 * gap1, 0.01f);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    // The boxes are of different shapes, so that the width decides in some cases and the height in
    // others.
    for (Vector2 box : {Vector2(200, 60), Vector2(120, 200), Vector2(400, 30)}) {
        TextSettings s = Settings(box.x, box.y, 40);
        s.bestFit = true;
        s.minSize = 6;
        s.maxSize = 60;
        const auto r = layouter_.Layout(text, s);
        const int used = r->fontSizeUsed;
        // The size must lie strictly between the limits; otherwise a limit and not the box would
        // have decided it, and the check of the next size up would prove nothing.
        ASSERT_GT(used, 6) << box.x;
        ASSERT_LT(used, 60) << box.x;
        EXPECT_EQ(layouter_.FittedSize(text, s), used);

        // Lays the text out again at a fixed size to prove the choice from both sides: the chosen
        // size fits, and one size larger does not.
        TextSettings fixed = s;
        fixed.bestFit = false;
        fixed.fontSize = used;
        EXPECT_TRUE(Fits(*layouter_.Layout(text, fixed), fixed)) << box.x << " size " << used;
        fixed.fontSize = used + 1;
        const auto bigger = layouter_.Layout(text, fixed);
        // Breaking a word can make a larger size fit the box, but best fit does not accept that. A
        // line that starts right after something other than a space shows such a split, as in
        // "jum" and "ps".
        bool splitWord = false;
        for (std::size_t k = 1; k < bigger->lines.size(); ++k) {
            const int start = bigger->characters[bigger->lines[k].firstCharacter].sourceIndex;
            // The first test keeps the index from going below zero.
            if (start > 0 && text[start - 1] != ' ') splitWord = true;
        }
        EXPECT_TRUE(!Fits(*bigger, fixed) || splitWord) << box.x << " size " << used + 1;
    }
    TextSettings s = Settings(5000, 5000, 20);
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 30;
    // With room to spare the upper limit is taken, although the plain font size is 20. When
    // nothing fits, the lower limit is used.
    EXPECT_EQ(layouter_.Layout("fits easily", s)->fontSizeUsed, 30);
    s.size = {5, 5};
    EXPECT_EQ(layouter_.Layout("never fits", s)->fontSizeUsed, 10);
}

TEST_F(TextLayoutTest, RichTextColoursSizesAndBold) {
    TextSettings s = Settings(2000, 500);
    const std::string text =
        "a<color=#FF000080>b<color=blue>c</color>d</color>e<size=40>F</size>F<b>m</b>m";
    const auto r = layouter_.Layout(text, s);
    // Tags make no glyphs, which leaves a, b, c, d, e, F, F, m, m at indices 0 to 8. The checks
    // below use these positions.
    ASSERT_EQ(r->glyphs.size(), 9u);
    const auto& g = r->glyphs;
    EXPECT_FALSE(g[0].hasColor);
    EXPECT_TRUE(g[1].hasColor);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_EQ(g[1].color, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(g[2].color, Color(0, 0, 1, 1));
    EXPECT_EQ(g[3].color, Color(1, 0, 0, 128 / 255.0f)) << "closing restores the outer colour";
    EXPECT_FALSE(g[4].hasColor);
    // A glyph with its own colour ignores the base colour but multiplies in its alpha: 128 / 255 ×
    // 0.5 = 64 / 255. A glyph without one takes the base colour as it is.
    EXPECT_EQ(g[1].ColorOver(Color(0, 1, 0, 0.5f)), Color(1, 0, 0, 64 / 255.0f));
    EXPECT_EQ(g[0].ColorOver(Color(0, 1, 0, 0.5f)), Color(0, 1, 0, 0.5f));
    EXPECT_NEAR((g[5].y1 - g[5].y0) / (g[6].y1 - g[6].y0), 2.0f, 0.15f) << "<size=40> vs 20";
    // Index 7 is the m inside the bold tag and index 8 the plain one after it.
    const float plainM = r->characters[8].advance, boldM = r->characters[7].advance;
    EXPECT_GT(boldM, plainM);
    // Characters keep their offsets into the original text.
    EXPECT_EQ(text[g[5].sourceIndex], 'F');

    // Tags not understood, or closing nothing, are text; so is everything with rich text off.
    for (const std::string literal : {"<foo>x", "x</color>", "<size=abc>x", "<color=#12>x"}) {
        const auto lit = layouter_.Layout(literal, s);
        // These strings are plain ASCII, so one character per byte means that no part was taken as
        // a tag.
        EXPECT_EQ(lit->characters.size(), literal.size()) << literal;
    }
    s.richText = false;
    EXPECT_EQ(layouter_.Layout("<b>x</b>", s)->characters.size(), 8u);
}

TEST_F(TextLayoutTest, JapaneseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    TextSettings s = Settings(1000, 1000);
    const std::string text = "今日はいい天気ですね。明日も晴れるでしょう。";
    const float full = layouter_.PreferredSize(text, s).x;
    // The text has 22 characters, so this is the average width of one and lets the loop set widths
    // in characters. The extra unit added below leaves room for rounding.
    const float perChar = full / 22;
    for (int chars = 3; chars <= 12; ++chars) {
        s.size.x = perChar * static_cast<float>(chars) + 1;
        const auto r = layouter_.Layout(text, s);
        ASSERT_GT(r->lines.size(), 1u);
        EXPECT_EQ(r->missingGlyphs, 0);
        const auto lines = Lines(text, *r);
        std::string joined;
        for (const std::string& l : lines) {
            // rfind with position 0 can only match at the very start, so a result of 0 means the
            // line begins with the full stop, all of its bytes included.
            EXPECT_NE(l.rfind("。", 0), 0u) << "line starts with 。 at width " << chars;
            joined += l;
        }
        EXPECT_EQ(joined, text);
        for (const TextLine& line : r->lines) EXPECT_LE(line.width, s.size.x + 0.01f);
    }
}

TEST_F(TextLayoutTest, MixedLatinAndJapaneseHasEveryGlyph) {
    TextSettings s = Settings(1000, 200);
    const std::string text = "Stage 1: 東京都 (とうきょう) ★ Tokyo";
    const auto r = layouter_.Layout(text, s);
    EXPECT_EQ(r->missingGlyphs, 0);
    int visible = 0;
    for (const TextCharacter& c : r->characters) {
        // Counts characters by their first byte, so a Japanese character counts once. Only the
        // spaces are left out, as they have no glyph.
        if (text[c.sourceIndex] != ' ') ++visible;
    }
    EXPECT_EQ(static_cast<int>(r->glyphs.size()), visible);
    // The Latin and Japanese parts come from different atlas glyphs but one page.
    EXPECT_EQ(atlas_.PageCount(), 1);
}

TEST_F(TextLayoutTest, SameTextTwiceRasterizesNothingNew) {
    TextSettings s = Settings(300, 200);
    layouter_.Layout("Score: 12345 点", s);
    const auto rasterized = atlas_.RasterizedCount();
    // Without this check the comparison at the end would also hold if nothing had ever been
    // rasterized.
    EXPECT_GT(rasterized, 0u);
    const auto again = layouter_.Layout("Score: 12345 点", s);
    EXPECT_EQ(layouter_.CacheHits(), 1u);
    // Drops the stored layouts but not the atlas glyphs or the counters: the misses counted at the
    // end are the first layout, the one after this call and the rearranged text.
    layouter_.ClearCache();
    layouter_.Layout("Score: 12345 点", s);  // laid out anew, glyphs from the atlas
    // Another order of the same characters is a new layout but needs no new glyph.
    layouter_.Layout("54321 点 :erocS", s);
    EXPECT_EQ(atlas_.RasterizedCount(), rasterized);
    EXPECT_EQ(layouter_.CacheMisses(), 3u);
}

TEST_F(TextLayoutTest, PixelsPerUnitSharpensWithoutChangingTheLayout) {
    TextSettings s = Settings(400, 200);
    const auto one = layouter_.Layout("Hg", s);
    s.pixelsPerUnit = 2.5f;
    const auto sharp = layouter_.Layout("Hg", s);
    ASSERT_EQ(one->glyphs.size(), sharp->glyphs.size());
    EXPECT_NEAR(one->width, sharp->width, 1.0f);
    EXPECT_NEAR(one->height, sharp->height, 1.0f);
    for (std::size_t i = 0; i < one->glyphs.size(); ++i) {
        const GlyphQuad &a = one->glyphs[i], &b = sharp->glyphs[i];
        // The quads keep their size in layout units; only the bitmap behind them gets finer.
        EXPECT_NEAR(a.y1 - a.y0, b.y1 - b.y0, 1.0f);
        // Rasterised 2.5 times larger in the atlas.
        EXPECT_NEAR((b.v1 - b.v0) / (a.v1 - a.v0), 2.5f, 0.3f);
    }
}

TEST_F(TextLayoutTest, PreferredSizeMatchesTheLayout) {
    TextSettings s = Settings(60, 1000);
    const std::string text = "alpha beta gamma";
    const Vector2 preferred = layouter_.PreferredSize(text, s);
    const auto wrapped = layouter_.Layout(text, s);
    EXPECT_GT(wrapped->lines.size(), 1u);
    // The preferred height follows the wrapping at the given width, while the preferred width is
    // that of the text without wrapping, which the overflowing layout below confirms.
    EXPECT_FLOAT_EQ(preferred.y, wrapped->height);
    EXPECT_FLOAT_EQ(preferred.x, wrapped->preferredWidth);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_FLOAT_EQ(preferred.x, layouter_.Layout(text, s)->width);
    EXPECT_EQ(layouter_.PreferredSize("", s), Vector2(0, 0));
    EXPECT_TRUE(layouter_.Layout("", s)->lines.empty());
    // A line break also opens the line after it, so "\n" has two empty lines while an empty text
    // has none.
    EXPECT_EQ(layouter_.Layout("\n", s)->lines.size(), 2u);
}

// Needs real pixels, so it builds its own offscreen renderer, atlas and layouter instead of using
// the fixture.
TEST(TextDrawing, GlyphQuadsLandWhereTheInkIs) {
    OffscreenRenderer renderer(200, 80);
    GlyphAtlas atlas(renderer);
    TextLayouter layouter(atlas);
    TextSettings s;
    s.font = Font::Default();
    s.fontSize = 40;
    s.size = {200, 80};
    s.alignment = TextAnchor::MiddleCenter;
    const auto r = layouter.Layout("Hi あ", s);
    // H, i and あ; the space has no glyph.
    ASSERT_EQ(r->glyphs.size(), 3u);

    renderer.BeginFrame(Color(0, 0, 0, 1));
    // The box starts inside out, so the first glyph sets all four sides.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : r->glyphs) {
        const Color c = q.ColorOver(Color::White());
        const Vertex v[4] = {{q.x0, q.y0, c.r, c.g, c.b, c.a, q.u0, q.v0},
                             {q.x1, q.y0, c.r, c.g, c.b, c.a, q.u1, q.v0},
                             {q.x1, q.y1, c.r, c.g, c.b, c.a, q.u1, q.v1},
                             {q.x0, q.y1, c.r, c.g, c.b, c.a, q.u0, q.v1}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        renderer.DrawGeometry(q.texture, v, idx);
        x0 = std::min(x0, q.x0);
        y0 = std::min(y0, q.y0);
        x1 = std::max(x1, q.x1);
        y1 = std::max(y1, q.y1);
    }
    EXPECT_EQ(renderer.Stats().batches, 0) << "still pending";
    const Image frame = renderer.ReadPixels();
    // The three draws use the same texture and merge, and reading the pixels is what sends them
    // off as one batch.
    EXPECT_EQ(renderer.Stats().batches, 1) << "all glyphs share one atlas page";
    int ix0 = 1000, iy0 = 1000, ix1 = -1, iy1 = -1;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            // White text on black makes red the coverage, so this counts pixels that are more than
            // half covered.
            if (frame.GetPixel(x, y).r > 128) {
                ix0 = std::min(ix0, x);
                iy0 = std::min(iy0, y);
                // One is added to make this the right edge of the pixel, since a quad's x1 is an
                // edge too and not the last column.
                ix1 = std::max(ix1, x + 1);
                iy1 = std::max(iy1, y + 1);
            }
        }
    }
    // The ink fills the quads' box (tight bitmaps), and the block is centred.
    EXPECT_NEAR(ix0, x0, 1.5f);
    EXPECT_NEAR(iy0, y0, 1.5f);
    EXPECT_NEAR(ix1, x1, 1.5f);
    EXPECT_NEAR(iy1, y1, 1.5f);
    // Half the renderer's width of 200; the tolerance allows for ink that does not fill the line's
    // width evenly.
    EXPECT_NEAR((x0 + x1) / 2, 100, 3);
}

}  // namespace
}  // namespace engine
