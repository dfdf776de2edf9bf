/*
 * Checks renderers in two ways: small scenes drawn by an offscreen renderer are compared pixel by
 * pixel, and draws recorded by a null renderer are inspected for batching and handle rules. Each
 * test builds its own renderer, so texture ids, clip and counters start fresh. Draws go through a
 * helper that turns a rectangle into four vertices and a shared index list. They may stay pending,
 * so a test calls Present, ReadPixels or Flush before it looks at the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/null_renderer.h"
#include "engine/render/offscreen_renderer.h"

namespace engine {
namespace {

// The corners run around the rectangle from (x0, y0), so vertices 0 and 2 are opposite each other.
// The index list below depends on this order.
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, Color c, float u0 = 0,
                         float v0 = 0, float u1 = 1, float v1 = 1) {
    return {{x0, y0, c.r, c.g, c.b, c.a, u0, v0},
            {x1, y0, c.r, c.g, c.b, c.a, u1, v0},
            {x1, y1, c.r, c.g, c.b, c.a, u1, v1},
            {x0, y1, c.r, c.g, c.b, c.a, u0, v1}};
}
// Splits a quad along its 0-2 diagonal. One quad is thus four vertices and six indices, the sizes
// that the batching test counts.
const std::vector<int> kQuadIndices = {0, 1, 2, 0, 2, 3};

// Texture coordinates keep their defaults of 0 to 1, so the whole texture is stretched over the
// rectangle and the colour tints it.
void DrawQuad(Renderer& r, TextureId t, float x0, float y0, float x1, float y1, Color c) {
    auto v = Quad(x0, y0, x1, y1, c);
    r.DrawGeometry(t, v, kQuadIndices);
}

TEST(OffscreenRenderer, DrawsColouredAndClippedQuads) {
    OffscreenRenderer r(16, 16);
    r.BeginFrame(Color(0, 0, 1, 1));
    DrawQuad(r, kWhiteTexture, 2, 2, 6, 6, Color(1, 0, 0, 1));
    // The clip is a position and a size: it keeps pixels 10 to 12 on both axes. The green quad
    // spans 8 to 16, so (9, 9) and (14, 14) are inside the quad but outside the clip.
    r.SetClipRect(RectInt{10, 10, 3, 3});
    DrawQuad(r, kWhiteTexture, 8, 8, 16, 16, Color(0, 1, 0, 1));
    // The next quad starts at y = 14, below the clip's last row, so with the clip still set
    // nothing of it would show.
    r.SetClipRect(std::nullopt);
    // Half-transparent white over blue blends.
    DrawQuad(r, kWhiteTexture, 0, 14, 4, 16, Color(1, 1, 1, 0.5f));
    r.Present();
    const Image frame = r.Frame();
    ASSERT_EQ(frame.Width(), 16);

    EXPECT_EQ(frame.GetPixel(3, 3), (Rgba8{255, 0, 0, 255}));
    // This pixel lies between the red quad, which ends at 6, and the green one, which starts at 8,
    // so it shows the clear colour.
    EXPECT_EQ(frame.GetPixel(7, 7), (Rgba8{0, 0, 255, 255}));
    // Clipped geometry may be off by one level (the software renderer's exact path).
    const Rgba8 clipped = frame.GetPixel(11, 11);
    EXPECT_LE(clipped.r, 1);
    EXPECT_EQ(clipped.g, 255);
    EXPECT_EQ(clipped.b, 0);
    // Outside the clip the green quad is cut away.
    EXPECT_EQ(frame.GetPixel(9, 9), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(frame.GetPixel(14, 14), (Rgba8{0, 0, 255, 255}));
    const Rgba8 blend = frame.GetPixel(1, 15);
    // Half of white over blue gives red 0.5 × 255 = 127.5, while blue stays at 255 because both
    // colours have it in full.
    EXPECT_NEAR(blend.r, 128, 2);
    EXPECT_NEAR(blend.b, 255, 1);
}

TEST(OffscreenRenderer, TexturedQuadSamplesTheTexture) {
    OffscreenRenderer r(8, 8);
    // Left half red, right half green; drawn at its own size, tinted by half alpha white.
    Image tex(4, 4, Rgba8{255, 0, 0, 255});
    for (int y = 0; y < 4; ++y) {
        tex.SetPixel(2, y, Rgba8{0, 255, 0, 255});
        tex.SetPixel(3, y, Rgba8{0, 255, 0, 255});
    }
    const TextureId id = r.CreateTexture(tex);
    r.BeginFrame(Color(0, 0, 0, 1));
    // A 4 × 4 texture on 4 × 4 pixels puts each pixel centre on a texel centre, so filtering mixes
    // no neighbours and the colours can be compared exactly.
    DrawQuad(r, id, 0, 0, 4, 4, Color(1, 1, 1, 1));
    // There is no Present here: reading the pixels draws what is still pending first.
    const Image frame = r.ReadPixels();
    EXPECT_EQ(frame.GetPixel(0, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.GetPixel(3, 3), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(frame.GetPixel(5, 5), (Rgba8{0, 0, 0, 255}));

    // A sub-rectangle update shows in the next draw.
    const std::uint8_t blue[4 * 4] = {0, 0, 255, 255, 0, 0, 255, 255,
                                      0, 0, 255, 255, 0, 0, 255, 255};
    // Only texels 0 and 1 of the first two rows turn blue. Texel (0, 3) must stay red, which shows
    // that the rest of the texture was left alone.
    r.UpdateTexture(id, RectInt{0, 0, 2, 2}, blue);
    DrawQuad(r, id, 0, 0, 4, 4, Color(1, 1, 1, 1));
    const Image after = r.ReadPixels();
    EXPECT_EQ(after.GetPixel(0, 0), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(after.GetPixel(0, 3), (Rgba8{255, 0, 0, 255}));
}

TEST(OffscreenRenderer, RenderTargetIsDrawnIntoAndReadBack) {
    OffscreenRenderer r(8, 8);
    // Width and height differ, so a mix-up of the two would show in the sizes checked below.
    const TextureId target = r.CreateRenderTarget(6, 4);
    EXPECT_TRUE(r.IsRenderTarget(target));
    EXPECT_EQ(r.ReadPixels(target).GetPixel(0, 0), (Rgba8{0, 0, 0, 0})) << "starts transparent";

    r.BeginFrame(Color(0, 0, 0, 1));
    r.SetRenderTarget(target);
    EXPECT_EQ(r.OutputSize(), (Vector2Int{6, 4}));
    r.Clear(Color(1, 1, 0, 1));
    // Blue covers columns 0 to 2 and leaves the yellow clear in columns 3 to 5. One pixel of each
    // is checked in the target, and a yellow one again on the screen.
    DrawQuad(r, kWhiteTexture, 0, 0, 3, 4, Color(0, 0, 1, 1));
    // The screen has to be current again before the target is used as a texture, or the target
    // would be drawn into itself.
    r.SetRenderTarget(kScreenTarget);
    // The screen shows the target where it is drawn.
    DrawQuad(r, target, 0, 0, 6, 4, Color(1, 1, 1, 1));
    r.Present();

    const Image picture = r.ReadPixels(target);
    ASSERT_EQ(picture.Width(), 6);
    ASSERT_EQ(picture.Height(), 4);
    EXPECT_EQ(picture.GetPixel(1, 1), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(picture.GetPixel(5, 3), (Rgba8{255, 255, 0, 255}));
    EXPECT_EQ(r.RenderTarget(), kScreenTarget) << "reading a target restores the current one";
    const Image frame = r.Frame();
    EXPECT_EQ(frame.GetPixel(4, 2), (Rgba8{255, 255, 0, 255}));
    EXPECT_EQ(frame.GetPixel(7, 7), (Rgba8{0, 0, 0, 255}));
}

TEST(OffscreenRenderer, TrianglesSharingAnEdgeDrawEachPixelOnce) {
    OffscreenRenderer r(20, 20);
    r.BeginFrame(Color(0, 0, 0, 1));
    // A rotated square as two triangles, half transparent: a pixel drawn twice would be brighter.
    const Color c(1, 1, 1, 0.5f);
    const std::vector<Vertex> v = {{10, 1, c.r, c.g, c.b, c.a, 0, 0},
                                   {19, 10, c.r, c.g, c.b, c.a, 0, 0},
                                   {10, 19, c.r, c.g, c.b, c.a, 0, 0},
                                   {1, 10, c.r, c.g, c.b, c.a, 0, 0}};
    // The indices split the square along the vertical line x = 10, which is the edge the two
    // triangles share.
    r.DrawGeometry(kWhiteTexture, v, kQuadIndices);
    const Image frame = r.ReadPixels();
    int inside = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const int level = frame.GetPixel(x, y).r;
            // One layer of half-transparent white gives about 128. A second layer on the same
            // pixel would give about 191 and fail here.
            EXPECT_TRUE(level == 0 || std::abs(level - 128) <= 1) << x << "," << y << ": " << level;
            inside += level > 0;
        }
    }
    // Pixel centres inside a diamond of half-diagonal 9: about 2 × 9².
    EXPECT_NEAR(inside, 162, 12);
}

TEST(OffscreenRenderer, ScaledTexturesAreFiltered) {
    OffscreenRenderer r(16, 16);
    // A 2×1 black/white texture magnified: a ramp between the two texel centres.
    const std::uint8_t ramp[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    const TextureId small = r.CreateTexture(2, 1, ramp);
    // A fine checkerboard shrunk eightfold: an even grey, not stray black or white pixels.
    Image checker(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t l = (x + y) % 2 ? 255 : 0;
            checker.SetPixel(x, y, Rgba8{l, l, l, 255});
        }
    }
    // Each screen pixel covers 8 × 8 texels, 32 of them white, so the average is 127.5.
    const TextureId fine = r.CreateTexture(checker);
    r.BeginFrame(Color(0, 0, 0, 1));
    DrawQuad(r, small, 0, 0, 16, 8, Color(1, 1, 1, 1));
    DrawQuad(r, fine, 0, 8, 8, 16, Color(1, 1, 1, 1));
    const Image frame = r.ReadPixels();
    // Pixel 0 has its centre at 0.5, left of the first texel centre at 4, so it takes the edge
    // texel unmixed. Pixel 15 does the same on the right.
    EXPECT_EQ(frame.GetPixel(0, 0).r, 0);
    EXPECT_EQ(frame.GetPixel(15, 0).r, 255);
    // The texel centres lie at 4 and 12 on the screen. Pixel 7 has its centre at 7.5, so it is
    // (7.5 - 4) / 8 = 0.44 of the way to white, about 112; pixel 8 comes to about 143.
    EXPECT_NEAR(frame.GetPixel(7, 0).r, 112, 12);
    EXPECT_NEAR(frame.GetPixel(8, 0).r, 143, 12);
    for (int y = 8; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_NEAR(frame.GetPixel(x, y).r, 128, 3) << x << "," << y;
    }
}

TEST(OffscreenRenderer, AOnePixelTextureShrunkBelowAPixelIsDrawnNotOverrun) {
    OffscreenRenderer r(8, 8);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    const TextureId speck = r.CreateTexture(1, 1, white);
    r.BeginFrame(Color(0, 0, 0, 1));
    // Under half a pixel across: the sampler picks a smaller level, which a 1 × 1 picture lacks.
    DrawQuad(r, speck, 3.2f, 3.2f, 3.6f, 3.6f, Color(1, 1, 1, 1));
    // The centre of pixel (3, 3) is at 3.5, between 3.2 and 3.6, so the quad covers it although it
    // is only 0.4 pixels across.
    EXPECT_EQ(r.ReadPixels().GetPixel(3, 3).r, 255);
}

TEST(Renderer, MergesDrawsWithTheSameTextureAndClip) {
    NullRenderer r(100, 100);
    // Both textures have the same size, so only their ids can keep their draws apart.
    const TextureId a = r.CreateTexture(2, 2);
    const TextureId b = r.CreateTexture(2, 2);
    r.BeginFrame(Color(0, 0, 0, 1));
    DrawQuad(r, a, 0, 0, 1, 1, Color(1, 1, 1, 1));
    DrawQuad(r, a, 1, 1, 2, 2, Color(1, 1, 1, 1));  // merged
    DrawQuad(r, b, 0, 0, 1, 1, Color(1, 1, 1, 1));  // new texture
    r.SetClipRect(RectInt{0, 0, 10, 10});
    DrawQuad(r, b, 0, 0, 1, 1, Color(1, 1, 1, 1));  // new clip
    // Setting an equal rectangle again must not end the batch: clips count as the same by value.
    r.SetClipRect(RectInt{0, 0, 10, 10});
    DrawQuad(r, b, 0, 0, 1, 1, Color(1, 1, 1, 1));  // same clip: merged
    r.Present();

    const auto& draws = r.Draws();
    // Five draws end up as batches of two, one and two quads.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].texture, a);
    EXPECT_EQ(draws[0].vertices.size(), 8u);
    // The second quad's indices are rebased onto its own vertices.
    EXPECT_EQ(draws[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_FALSE(draws[1].clip.has_value());
    EXPECT_EQ(draws[2].clip, (RectInt{0, 0, 10, 10}));
    EXPECT_EQ(draws[2].indices.size(), 12u);
    EXPECT_EQ(r.Stats().geometryCalls, 5);
    EXPECT_EQ(r.Stats().batches, 3);

    r.BeginFrame(Color(0, 0, 0, 1));
    r.SetBatching(false);
    DrawQuad(r, a, 0, 0, 1, 1, Color(1, 1, 1, 1));
    DrawQuad(r, a, 0, 0, 1, 1, Color(1, 1, 1, 1));
    // Sends the pending draws on without presenting. The two quads are identical and would have
    // merged with batching on.
    r.Flush();
    EXPECT_EQ(r.Draws().size(), 2u);
}

TEST(Renderer, HandlesAreSmallReusedAndChecked) {
    NullRenderer r;
    EXPECT_EQ(r.TextureSize(kWhiteTexture), (Vector2Int{1, 1}));
    const TextureId a = r.CreateTexture(30, 20);
    const TextureId b = r.CreateTexture(5, 5);
    // The built-in white texture exists from the start and does not use up id 1.
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(r.TextureSize(a), (Vector2Int{30, 20}));
    r.DestroyTexture(a);
    r.DestroyTexture(kWhiteTexture);  // ignored
    EXPECT_FALSE(r.HasTexture(a));
    EXPECT_TRUE(r.HasTexture(kWhiteTexture));
    EXPECT_THROW(r.TextureSize(a), RenderError);
    // The id freed by destroying the first texture is handed out again, so a handle kept after its
    // texture is destroyed may later name a different one.
    EXPECT_EQ(r.CreateTexture(1, 1), a);
    EXPECT_THROW(r.SetRenderTarget(b), RenderError) << "not a render target";
    EXPECT_THROW(r.CreateTexture(0, 4), RenderError);
    // The rectangle reaches to 6 in a 5 × 5 texture. The pixel pointer is null, so the bounds must
    // be checked before anything is read.
    EXPECT_THROW(r.UpdateTexture(b, RectInt{4, 4, 2, 2}, nullptr), RenderError);
    const std::vector<Vertex> v(3);
    EXPECT_THROW(r.DrawGeometry(99, v), RenderError);
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    const int bad[] = {0, 1, 3};
    EXPECT_THROW(r.DrawGeometry(b, v, bad), RenderError);
}

}  // namespace
}  // namespace engine
