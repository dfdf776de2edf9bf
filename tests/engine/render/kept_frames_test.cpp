// Frames drawn again only where they changed must equal frames drawn in full: each case draws
// the same frames into a renderer that keeps frames and one that does not, and compares every
// presented picture.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/offscreen_renderer.h"

namespace engine {
namespace {

constexpr int kW = 160, kH = 48;

std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, Color c, float u0 = 0,
                         float v0 = 0, float u1 = 1, float v1 = 1) {
    return {{x0, y0, c.r, c.g, c.b, c.a, u0, v0},
            {x1, y0, c.r, c.g, c.b, c.a, u1, v0},
            {x1, y1, c.r, c.g, c.b, c.a, u1, v1},
            {x0, y0, c.r, c.g, c.b, c.a, u0, v0},
            {x1, y1, c.r, c.g, c.b, c.a, u1, v1},
            {x0, y1, c.r, c.g, c.b, c.a, u0, v1}};
}

// A picture with an alpha edge and a colour ramp, so that sampling errors show.
Image Pattern(int w, int h, int seed) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           Rgba8{static_cast<std::uint8_t>((x * 37 + seed * 11) & 255),
                                 static_cast<std::uint8_t>((y * 53 + seed) & 255),
                                 static_cast<std::uint8_t>((x * y + seed * 7) & 255),
                                 static_cast<std::uint8_t>(x < w / 4 ? 0 : (x * 255) / w)});
    return image;
}

// Both renderers with the same textures; `frame(r, textures, n)` draws frame n.
struct Pair {
    OffscreenRenderer kept{kW, kH}, full{kW, kH};
    std::vector<TextureId> keptTextures, fullTextures;
    Pair() { full.SetKeepFrames(false); }
    void AddTexture(const Image& image) {
        keptTextures.push_back(kept.CreateTexture(image));
        fullTextures.push_back(full.CreateTexture(image));
    }
};

// Where two pictures differ first, or nothing.
std::string FirstDifference(const Image& a, const Image& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba8 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (p != q)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                       std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b) + " " +
                       std::to_string(p.a) + " against " + std::to_string(q.r) + " " +
                       std::to_string(q.g) + " " + std::to_string(q.b) + " " + std::to_string(q.a);
        }
    return "";
}

using FrameFn = std::function<void(Renderer&, std::vector<TextureId>&, int)>;

// Draws `frames` frames into both and returns how many were drawn only in part.
int ExpectSameFrames(Pair& pair, int frames, const FrameFn& frame) {
    int partial = 0;
    for (int n = 0; n < frames; ++n) {
        frame(pair.kept, pair.keptTextures, n);
        pair.kept.Present();
        frame(pair.full, pair.fullTextures, n);
        pair.full.Present();
        if (!pair.kept.LastRedraw().full) ++partial;
        EXPECT_EQ(FirstDifference(pair.kept.Frame(), pair.full.Frame()), "") << "frame " << n;
    }
    return partial;
}

void Draw(Renderer& r, TextureId t, const std::vector<Vertex>& v) {
    r.DrawGeometry(t, v);
}

TEST(KeptFrames, MovingScaledSpritesOverAStillSceneMatchAFullRedraw) {
    struct Case {
        const char* name;
        float step;    // pixels per frame
        float scale;   // sprite size against its texture
        bool clipped;  // inside a clip rectangle
    };
    const Case cases[] = {
        {"sub-pixel creep, magnified", 0.03f, 2.3f, false},
        {"whole pixels, 1:1", 1.0f, 1.0f, true},
        {"fast, minified", 3.7f, 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair;
        pair.AddTexture(Pattern(16, 16, 1));
        pair.AddTexture(Pattern(40, 30, 2));
        const int partial = ExpectSameFrames(pair, 12, [&](Renderer& r, auto& tex, int n) {
            r.BeginFrame(Color(0.2f, 0.3f, 0.4f, 1));
            // Opaque panels hide what is under them: the clear, and a panel under a clip.
            Draw(r, kWhiteTexture, Quad(0, 0, kW, kH, Color(0.9f, 0.9f, 0.8f, 1)));
            if (c.clipped) r.SetClipRect(RectInt{60, 0, 60, 40});
            Draw(r, kWhiteTexture, Quad(40.4f, 8.6f, 150.5f, 47.5f, Color(0.3f, 0.5f, 0.3f, 1)));
            r.SetClipRect(std::nullopt);
            // The still backdrop, scaled: the moving sprite's damage starts its rows mid-way.
            Draw(r, tex[1], Quad(2, 3, 157, 45, Color(1, 1, 1, 0.8f)));
            if (c.clipped) r.SetClipRect(RectInt{5, 4, 140, 30});
            const float x = 90 + c.step * static_cast<float>(n);
            Draw(r, tex[0], Quad(x, 6, x + 16 * c.scale, 6 + 16 * c.scale, Color(1, 0.9f, 0.8f, 1)));
            r.SetClipRect(std::nullopt);
            // A gradient triangle crossing the moving sprite: colours stepped along rows.
            std::vector<Vertex> tri = {{1, 40, 1, 0, 0, 1, 0, 0},
                                       {159, 20, 0, 1, 0, 0.5f, 0, 0},
                                       {30, 1, 0, 0, 1, 1, 0, 0}};
            Draw(r, kWhiteTexture, tri);
        });
        EXPECT_GT(partial, 0) << "the still frames were drawn in full every time";
    }
}

TEST(KeptFrames, OneChangedQuadInAMergedBatchAndDrawsComingAndGoing) {
    Pair pair;
    pair.AddTexture(Pattern(8, 8, 3));
    ExpectSameFrames(pair, 10, [](Renderer& r, auto& tex, int n) {
        r.BeginFrame(Color(0, 0, 0, 1));
        // Glyph-like quads of one texture merge into one batch; one of them changes colour.
        for (int i = 0; i < 10; ++i) {
            const float x = static_cast<float>(i * 6);
            const float a = i == n % 10 ? 0.5f : 1.0f;
            Draw(r, tex[0], Quad(x, 2, x + 5, 9, Color(1, 1, 1, a)));
        }
        // A draw that comes and goes, and one drawn before or after the other.
        if (n % 3 == 0) Draw(r, kWhiteTexture, Quad(10, 20, 30, 40, Color(1, 0, 0, 0.7f)));
        if (n % 2) Draw(r, kWhiteTexture, Quad(20, 25, 50, 45, Color(0, 1, 0, 0.6f)));
        Draw(r, tex[0], Quad(40, 10, 60, 30, Color(1, 1, 1, 1)));
        if (!(n % 2)) Draw(r, kWhiteTexture, Quad(20, 25, 50, 45, Color(0, 1, 0, 0.6f)));
        // The clear colour itself changes once.
        if (n == 7) r.Clear(Color(0.5f, 0, 0.5f, 1));
    });
}

TEST(KeptFrames, TexturesChangedDuringAFrameAndRenderTargetsAreSeenAsDrawn) {
    Pair pair;
    pair.AddTexture(Pattern(8, 8, 4));
    const TextureId keptTarget = pair.kept.CreateRenderTarget(16, 16);
    const TextureId fullTarget = pair.full.CreateRenderTarget(16, 16);
    ExpectSameFrames(pair, 8, [&](Renderer& r, auto& tex, int n) {
        const TextureId target = &r == &pair.kept ? keptTarget : fullTarget;
        r.BeginFrame(Color(0.1f, 0.1f, 0.1f, 1));
        // Drawn with the old pixels, then the texture changes and is drawn again.
        Draw(r, tex[0], Quad(2, 2, 18, 18, Color(1, 1, 1, 1)));
        if (n % 3 == 1) {
            const Image next = Pattern(8, 8, 10 + n);
            r.UpdateTexture(tex[0], RectInt{0, 0, 8, 8}, next.Data());
        }
        Draw(r, tex[0], Quad(20, 2, 36, 18, Color(1, 1, 1, 1)));
        // A render target drawn into each frame (only sometimes differently), then shown.
        r.SetRenderTarget(target);
        r.Clear(Color(0, 0, 0, 1));
        Draw(r, kWhiteTexture, Quad(static_cast<float>(n / 2), 0, 8, 8, Color(0, 1, 1, 1)));
        r.SetRenderTarget(kScreenTarget);
        Draw(r, target, Quad(40, 20, 60, 44, Color(1, 1, 1, 1)));
        // A mid-frame read draws what was kept; the frame goes on after it.
        if (n == 5) (void)r.ReadPixels();
        Draw(r, kWhiteTexture, Quad(1, 30, 30, 46, Color(1, 1, 0, 0.5f)));
    });
}

TEST(KeptFrames, AFadingOverlayStartsFromTheStillSceneUnderIt) {
    Pair pair;
    pair.AddTexture(Pattern(24, 24, 5));
    pair.AddTexture(Pattern(8, 8, 6));
    int fromSnapshot = 0;
    for (int n = 0; n < 10; ++n) {
        for (Renderer* r : {static_cast<Renderer*>(&pair.kept), static_cast<Renderer*>(&pair.full)}) {
            auto& tex = r == &pair.kept ? pair.keptTextures : pair.fullTextures;
            r->BeginFrame(Color(0.2f, 0.2f, 0.2f, 1));
            // A still scene of several layers: most of the frame's drawing.
            for (int k = 0; k < 4; ++k) {
                const float e = static_cast<float>(k);
                Draw(*r, tex[k % 2], Quad(2 + e, 2 + e, 150 - e, 46 - e, Color(1, 1, 1, 0.6f)));
            }
            // The scene under the overlay changes once: what was kept of it no longer holds.
            const float x = n == 6 ? 50.0f : 40.0f;
            Draw(*r, tex[0], Quad(x, 10, x + 30, 30, Color(0, 0.5f, 1, 0.7f)));
            Draw(*r, kWhiteTexture, Quad(0, 0, kW, kH, Color(0, 0, 0, 0.1f * static_cast<float>(n))));
            Draw(*r, tex[0], Quad(100, 40.0f - static_cast<float>(n) * 3, 150, 48, Color(1, 1, 1, 0.9f)));
            r->Present();
        }
        if (pair.kept.LastRedraw().fromSnapshot) ++fromSnapshot;
        EXPECT_EQ(FirstDifference(pair.kept.Frame(), pair.full.Frame()), "") << "frame " << n;
    }
    EXPECT_GE(fromSnapshot, 5);
}

TEST(KeptFrames, AFrameWithoutAClearDrawsOverThePreviousOne) {
    Pair pair;
    ExpectSameFrames(pair, 6, [](Renderer& r, auto&, int n) {
        if (n % 2 == 0) r.BeginFrame(Color(0, 0, 0, 1));
        Draw(r, kWhiteTexture, Quad(4, 4, 40, 40, Color(1, 1, 1, 0.25f)));
    });
}

}  // namespace
}  // namespace engine
