/*
 * Draws batches of triangles into RGBA images on the CPU: into textures at once, into the screen
 * through a recorded list of commands. Record copies each screen draw with its bounds, hash and
 * texture version, and Resolve later compares the list with the previous frame's and repaints
 * damaged rectangles, starts from a snapshot, or draws everything. Pixels then come from
 * DrawBatch, which picks DrawRectangle or DrawTriangle, and from Raster and Span below them.
 * Partial repainting relies on two rules: a pixel's value does not depend on the damaged
 * rectangle, and a texture is not changed while waiting draws still use it.
 */
#include "engine/render/offscreen_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// One maps to 256, not 255, so that multiplying by it and shifting right by 8 gives the same value
// back. A half gives 0.5 · 256 + 0.5 = 128.5, cut to 128.
inline int ToFixed8(float v) {  // [0, 1] -> [0, 256]
    // Written as a negated test so that NaN also ends up at 0 instead of reaching the integer
    // conversion.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 256;
    return static_cast<int>(v * 256.0f + 0.5f);
}

// Pixels as little-endian words: R in the low byte, A in the high one. Two channels are
// processed at once in 16-bit lanes (R,B) and (G,A).
inline std::uint32_t Load(const std::uint8_t* p) {
    std::uint32_t v;
    // A copy instead of a pointer cast: it needs no 4-byte alignment and breaks no aliasing rule.
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

// a + (b − a) · w / 256 per channel, w in [0, 256].
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    // The weights add up to 256, so a lane reaches at most 255 · 256 = 65280 and cannot carry into
    // its neighbour. With a = 100, b = 200, w = 64 the result is (100 · 192 + 200 · 64) >> 8 =
    // 125.
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & 0x00FF00FF) * iw + (b & 0x00FF00FF) * w) >> 8) & 0x00FF00FF;
    // G and A are shifted down before the multiplication, because A's product would not fit in 32
    // bits from its place in the high byte.
    const std::uint32_t ga =
        ((((a >> 8) & 0x00FF00FF) * iw + ((b >> 8) & 0x00FF00FF) * w) >> 8) & 0x00FF00FF;
    return rb | (ga << 8);
}

// One pixel's channels in 16-bit lanes (GCC/Clang vectors: SSE2 or NEON, or plain code).
using Lanes = std::uint16_t __attribute__((vector_size(8)));
using Bytes = std::uint8_t __attribute__((vector_size(4)));

// Lane 3 of the result is alpha, which the blending code relies on when it reads s[3] or spreads
// that lane.
inline Lanes Widen(std::uint32_t v) {
    Bytes b;
    std::memcpy(&b, &v, 4);
    return __builtin_convertvector(b, Lanes);
}

// Texel × colour (lanes in [0, 256]) blended over the pixel at `p`, straight alpha:
// rgb = s·a + d·(1 − a), alpha = a + d·(1 − a); within one level of exact, exact at 0 and 255.
inline void Blend(std::uint8_t* p, std::uint32_t texel, Lanes color) {
    // The largest value is 255 · 256 + 128 = 65408, which still fits a 16-bit lane. A colour lane
    // of 256 returns the texel's channel unchanged.
    const Lanes s = (Widen(texel) * color + 128) >> 8;
    // Exact shortcuts of the formula below: nothing to add, or nothing shows through.
    if (s[3] == 0) return;
    if (s[3] == 255) {
        const Bytes out = __builtin_convertvector(s, Bytes);
        std::memcpy(p, &out, 4);
        return;
    }
    Lanes a = __builtin_shufflevector(s, s, 3, 3, 3, 3);
    // Stretches alpha from [0, 255] to [0, 256] so that the shift by 8 divides exactly at the
    // ends: 127 stays 127, 128 becomes 129, 255 would become 256.
    a += a >> 7;
    const Lanes ia = 256 - a;
    const Lanes d = Widen(Load(p));
    // Sums stay below 2^16: s·a + d·(256 − a) ≤ 255 · 256.
    Lanes o = (s * a + d * ia + 128) >> 8;
    // Alpha is not weighted by itself as the colours are, so lane 3 is worked out again. An opaque
    // pixel stays opaque: s = 128 gives a weight of 127 for the destination, (255 · 127 + 128) >>
    // 8 = 127, and 128 + 127 = 255.
    o[3] = static_cast<std::uint16_t>(s[3] + ((d[3] * ia[3] + 128) >> 8));
    const Bytes out = __builtin_convertvector(o, Bytes);
    std::memcpy(p, &out, 4);
}

inline Lanes ColorLanes(int r, int g, int b, int a) {
    return Lanes{static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(g),
                 static_cast<std::uint16_t>(b), static_cast<std::uint16_t>(a)};
}

// value(x, y) = a·x + b·y + c over a triangle.
struct Plane {
    float a = 0, b = 0, c = 0;
    float At(float x, float y) const { return a * x + b * y + c; }
};

// Corners plus the reciprocal of the signed double area. The sign of the area cancels in PlaneOf,
// so both windings give the same planes; the area must not be zero, which DrawTriangle checks
// before building one.
struct Triangle {
    float x0, y0, x1, y1, x2, y2, inverseArea;
    Plane PlaneOf(float v0, float v1, float v2) const {
        Plane p;
        // Solves for the plane through the three corner values. For corners (0, 0), (10, 0), (0,
        // 10) with values 0, 1, 0 the area term is 100, so a = 10 / 100 = 0.1, b = 0 and c = 0.
        p.a = ((v1 - v0) * (y2 - y0) - (v2 - v0) * (y1 - y0)) * inverseArea;
        p.b = ((v2 - v0) * (x1 - x0) - (v1 - v0) * (x2 - x0)) * inverseArea;
        p.c = v0 - p.a * x0 - p.b * y0;
        return p;
    }
};

enum class Sampling { None, Nearest, Bilinear };

// What stays the same for all rows of one shape. The integers cr to ca count when uniformColor is
// set, the planes r to a when it is not; u, v and texture matter only when the sampling is not
// None. The texture is borrowed, not owned.
struct SpanSetup {
    const Image* texture = nullptr;
    Plane u, v, r, g, b, a;
    bool uniformColor = true;
    // Fixed-point factors from ToFixed8, where 256 leaves a channel as it is.
    int cr = 256, cg = 256, cb = 256, ca = 256;
};

// One row [x0, x1) at row y; attributes are planes, stepped per pixel from `origin` (the
// row's start inside its own clip), so that a pixel's value does not depend on where a
// narrower clip starts the row.
template <Sampling S, bool Uniform>
void Span(const SpanSetup& s, std::uint8_t* row, int origin, int x0, int x1, float yc) {
    // Attributes are evaluated at pixel centres, the same points that PixelStart uses to decide
    // which pixels belong to a shape.
    const float xc = static_cast<float>(origin) + 0.5f;
    std::uint8_t* d = row + static_cast<std::size_t>(x0) * 4;
    const int n = x1 - x0;
    // Not negative: Fill derives both from the same left edge, and the clip with damage never
    // starts left of the draw's own clip.
    const int skip = x0 - origin;
    float fr = 0, fg = 0, fb = 0, fa = 0;
    if constexpr (!Uniform) {
        fr = s.r.At(xc, yc);
        fg = s.g.At(xc, yc);
        fb = s.b.At(xc, yc);
        fa = s.a.At(xc, yc);
        // Repeated addition on purpose. Multiplying the slope by `skip` would round differently
        // from a full row, and a repainted rectangle could then differ from the pixels around it.
        for (int i = 0; i < skip; ++i) {
            fr += s.r.a;
            fg += s.g.a;
            fb += s.b.a;
            fa += s.a.a;
        }
    }
    const Lanes uniform = ColorLanes(s.cr, s.cg, s.cb, s.ca);
    // The colour of the next pixel: constant, or stepped along the row.
    auto color = [&]() {
        if constexpr (Uniform) {
            return uniform;
        } else {
            // Each call also moves the colour on by one pixel, so the loops must call this exactly
            // once per pixel, even for a pixel they leave alone.
            const Lanes c = ColorLanes(ToFixed8(fr), ToFixed8(fg), ToFixed8(fb), ToFixed8(fa));
            fr += s.r.a;
            fg += s.g.a;
            fb += s.b.a;
            fa += s.a.a;
            return c;
        }
    };

    if constexpr (S == Sampling::None) {
        if constexpr (Uniform) {
            // One colour over the whole row: an opaque one is stored as it is (what the blend
            // gives), a transparent one changes nothing.
            const Lanes c = (Widen(0xFFFFFFFFu) * uniform + 128) >> 8;
            if (c[3] == 0) return;
            if (c[3] == 255) {
                const Bytes b = __builtin_convertvector(c, Bytes);
                std::uint32_t pixel;
                std::memcpy(&pixel, &b, 4);
                for (int i = 0; i < n; ++i) Store(d + i * 4, pixel);
                return;
            }
            // Blend's arithmetic with the colour's part worked out once.
            Lanes a = __builtin_shufflevector(c, c, 3, 3, 3, 3);
            a += a >> 7;
            const Lanes ia = 256 - a;
            // The colour's share together with the rounding term, so the loop needs one
            // multiplication and one addition for each pixel.
            const Lanes sa = c * a + 128;
            for (int i = 0; i < n; ++i) {
                std::uint8_t* p = d + i * 4;
                const Lanes dst = Widen(Load(p));
                Lanes o = (sa + dst * ia) >> 8;
                // Replaces lane 3, which the line above weighted like a colour, by the alpha rule
                // that Blend uses.
                o[3] = static_cast<std::uint16_t>(c[3] + ((dst[3] * ia[3] + 128) >> 8));
                const Bytes out = __builtin_convertvector(o, Bytes);
                std::memcpy(p, &out, 4);
            }
            return;
        }
        for (int i = 0; i < n; ++i) Blend(d + i * 4, 0xFFFFFFFFu, color());
        return;
    } else {
        const int tw = s.texture->Width(), th = s.texture->Height();
        const std::uint8_t* texels = s.texture->Data();
        // An untinted draw can copy opaque texels straight to the target. The variants that do not
        // test it leave it unused, hence the attribute.
        [[maybe_unused]] const bool white = s.cr == 256 && s.cg == 256 && s.cb == 256 && s.ca == 256;
        // Texel coordinates in 16.16 fixed point, stepped along the row.
        const float bias = S == Sampling::Bilinear ? 0.5f : 0.0f;
        // Bilinear weights are measured between texel centres, hence the bias of half a texel. At
        // texel position 3.5, nearest sampling gets 3.5 and reads texel 3; bilinear gets 3.0,
        // texel 3 with no share of texel 4. Floor keeps positions left of the image negative
        // instead of pulling them to zero.
        std::int32_t U =
            static_cast<std::int32_t>(std::floor((s.u.At(xc, yc) * tw - bias) * 65536.0f));
        std::int32_t V =
            static_cast<std::int32_t>(std::floor((s.v.At(xc, yc) * th - bias) * 65536.0f));
        // The step is rounded to fixed point once, so every later position is plain integer
        // addition and can be reproduced from any start in the row.
        const auto dU = static_cast<std::int32_t>(s.u.a * tw * 65536.0f);
        const auto dV = static_cast<std::int32_t>(s.v.a * th * 65536.0f);
        // As many steps as the skipped pixels would have taken (wrapping alike).
        const auto step = [skip](std::int32_t at, std::int32_t by) {
            // Goes through unsigned arithmetic because signed overflow is undefined, while
            // unsigned wraps the same way for one multiplication as for `skip` additions.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(at) +
                                             static_cast<std::uint32_t>(skip) *
                                                 static_cast<std::uint32_t>(by));
        };
        U = step(U, dU);
        V = step(V, dV);
        // Rows outside the texture repeat the edge row, so the texture does not tile.
        auto rowOf = [&](int iy) {
            return texels + static_cast<std::size_t>(std::clamp(iy, 0, th - 1)) * tw * 4;
        };
        // Unrotated quads keep one texel row (pair) for the whole span.
        const std::uint8_t* rowA = rowOf(V >> 16);
        const std::uint8_t* rowB = rowOf((V >> 16) + 1);
        // The top eight of the sixteen fraction bits. V = 2.25 is 147456: the shift by 16 gives
        // row 2, and (147456 >> 8) & 255 = 64, a quarter of the way to row 3.
        std::uint32_t wy = static_cast<std::uint32_t>((V >> 8) & 255);
        for (int i = 0; i < n; ++i) {
            // Rows and weight are taken from V before it is stepped, so the first pixel uses the
            // start position.
            if (dV != 0) {
                rowA = rowOf(V >> 16);
                rowB = rowOf((V >> 16) + 1);
                wy = static_cast<std::uint32_t>((V >> 8) & 255);
                V = static_cast<std::int32_t>(static_cast<std::uint32_t>(V) +
                                              static_cast<std::uint32_t>(dV));
            }
            std::uint32_t t;
            // The shift rounds towards minus infinity: a position of −0.5 gives −1. For bilinear
            // sampling both neighbours, −1 and 0, are then clamped to column 0, and the edge
            // colour is held.
            const int ix = U >> 16;
            if constexpr (S == Sampling::Nearest) {
                t = Load(rowA + std::clamp(ix, 0, tw - 1) * 4);
            } else {
                const auto wx = static_cast<std::uint32_t>((U >> 8) & 255);
                const int xa = std::clamp(ix, 0, tw - 1) * 4,
                          xb = std::clamp(ix + 1, 0, tw - 1) * 4;
                const std::uint32_t t00 = Load(rowA + xa), t01 = Load(rowA + xb),
                                    t10 = Load(rowB + xa), t11 = Load(rowB + xb);
                // Exact shortcuts: four transparent texels add nothing, four equal ones are
                // their own mix (the inside of a shape).
                if (((t00 | t01 | t10 | t11) >> 24) == 0) {
                    // The early exit must still advance the texel position and the colour,
                    // otherwise the rest of the row would shift by one pixel.
                    U = static_cast<std::int32_t>(static_cast<std::uint32_t>(U) +
                                                  static_cast<std::uint32_t>(dU));
                    if constexpr (!Uniform) color();
                    continue;
                }
                if (t00 == t01 && t00 == t10 && t00 == t11)
                    t = t00;
                else
                    t = Lerp(Lerp(t00, t01, wx), Lerp(t10, t11, wx), wy);
            }
            U = static_cast<std::int32_t>(static_cast<std::uint32_t>(U) +
                                          static_cast<std::uint32_t>(dU));
            // Only for a uniform colour, because leaving the loop body early with a stepped colour
            // would miss the call that advances it. U has already moved on at this point.
            if constexpr (Uniform) {
                // Exact shortcuts of the blend: a transparent texel adds nothing; an opaque one
                // under a white tint is stored as it is.
                const std::uint32_t alpha = t >> 24;
                if (alpha == 0) continue;
                if (white && alpha == 255) {
                    Store(d + i * 4, t);
                    continue;
                }
            }
            Blend(d + i * 4, t, color());
        }
    }
}

// Box-filtered half-size copies for minified sampling; colours averaged by coverage, so
// transparent texels do not darken the edges.
std::vector<Image> BuildMips(const Image& base) {
    // Element 0 is half the base size, and the list ends at 1 × 1. A 5 × 3 image gives 2 × 1 and
    // then 1 × 1; a 1 × 1 image gives an empty list.
    std::vector<Image> mips;
    const Image* src = &base;
    while (src->Width() > 1 || src->Height() > 1) {
        const int w = std::max(1, src->Width() / 2), h = std::max(1, src->Height() / 2);
        Image next(w, h);
        const std::uint8_t* sp = src->Data();
        std::uint8_t* dp = next.Pixels().data();
        const int sw = src->Width(), sh = src->Height();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t r = 0, g = 0, b = 0, a = 0;
                for (int k = 0; k < 4; ++k) {
                    // The clamp matters when one side is already one texel long: the same row or
                    // column is then read twice and the average still takes four samples.
                    const int sx = std::min(x * 2 + (k & 1), sw - 1);
                    const int sy = std::min(y * 2 + (k >> 1), sh - 1);
                    const std::uint8_t* t = sp + (static_cast<std::size_t>(sy) * sw + sx) * 4;
                    // Weighted by alpha, with a sum of at most 4 · 255 · 255 = 260100. One opaque
                    // texel of red 255 among three transparent ones gives r / a = 65025 / 255 =
                    // 255 with alpha (255 + 2) / 4 = 64, so the red is thinned and not darkened.
                    r += t[0] * t[3];
                    g += t[1] * t[3];
                    b += t[2] * t[3];
                    a += t[3];
                }
                std::uint8_t* o = dp + (static_cast<std::size_t>(y) * w + x) * 4;
                // Four transparent texels have no colour to average, and dividing by their sum
                // would be a division by zero.
                if (a == 0) {
                    o[0] = o[1] = o[2] = 255;
                    o[3] = 0;
                } else {
                    o[0] = static_cast<std::uint8_t>(r / a);
                    o[1] = static_cast<std::uint8_t>(g / a);
                    o[2] = static_cast<std::uint8_t>(b / a);
                    o[3] = static_cast<std::uint8_t>((a + 2) / 4);
                }
            }
        }
        mips.push_back(std::move(next));
        // Taken again after each push, since growing the vector may move its elements and leave
        // the old pointer dangling.
        src = &mips.back();
    }
    return mips;
}

// Spans of one triangle or rectangle with the chosen texture level and sampling.
struct Raster {
    // Borrowed for the length of one draw.
    Image& target;
    int left, top, right, bottom;  // clip, exclusive right/bottom
    int originLeft;                // the draw's own clip, without a damaged rectangle

    // Calls `row` for the rows of [y0, y1) inside the clip. An inverted or empty range calls
    // nothing, so callers need not check.
    template <class RowFn>
    void Rows(int y0, int y1, RowFn&& row) {
        y0 = std::max(y0, top);
        y1 = std::min(y1, bottom);
        for (int y = y0; y < y1; ++y) row(y);
    }

    void Fill(const SpanSetup& s, Sampling sampling, int y, int x0, int x1) {
        // Must come before x0 is narrowed. The origin ignores damage, so a partial repaint steps
        // from the same pixel as the full draw did.
        const int origin = std::max(x0, originLeft);
        x0 = std::max(x0, left);
        x1 = std::min(x1, right);
        // Also catches clips that became inverted; Span expects at least one pixel.
        if (x0 >= x1) return;
        std::uint8_t* row =
            target.Pixels().data() + static_cast<std::size_t>(y) * target.Width() * 4;
        const float yc = static_cast<float>(y) + 0.5f;
        // Sampling and colour mode are chosen once per row, which leaves the pixel loops in Span
        // without those tests.
        switch (sampling) {
            case Sampling::None:
                s.uniformColor ? Span<Sampling::None, true>(s, row, origin, x0, x1, yc)
                               : Span<Sampling::None, false>(s, row, origin, x0, x1, yc);
                break;
            case Sampling::Nearest:
                s.uniformColor ? Span<Sampling::Nearest, true>(s, row, origin, x0, x1, yc)
                               : Span<Sampling::Nearest, false>(s, row, origin, x0, x1, yc);
                break;
            case Sampling::Bilinear:
                s.uniformColor ? Span<Sampling::Bilinear, true>(s, row, origin, x0, x1, yc)
                               : Span<Sampling::Bilinear, false>(s, row, origin, x0, x1, yc);
                break;
        }
    }
};

// First pixel whose centre is at or beyond the edge: 2.5 gives 2, 2.6 gives 3, 10.0 gives 10. It
// serves both as start and as exclusive end, so two shapes that meet at an edge neither overlap
// nor leave a gap.
inline int PixelStart(float edge) {
    return static_cast<int>(std::ceil(edge - 0.5f));
}

}  // namespace

// A texture with its smaller copies, which are built on first use and rebuilt after a change. Code
// that writes to the image must clear mipsValid, or minified draws would go on showing the old
// content.
struct OffscreenTexture {
    Image image;
    std::vector<Image> mips;
    bool mipsValid = false;

    // Level 0 is the image itself.
    const Image& Level(int level) {
        if (level <= 0) return image;
        if (!mipsValid) {
            mips = BuildMips(image);
            mipsValid = true;
        }
        if (mips.empty()) return image;  // a 1 × 1 picture has no smaller level
        // mips[0] holds level 1, hence the subtraction. Levels past the end use the smallest copy:
        // with three copies, level 5 gives index min(5, 3) − 1 = 2.
        return mips[std::min<std::size_t>(static_cast<std::size_t>(level), mips.size()) - 1];
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height) {
    if (width <= 0 || height <= 0) throw RenderError("offscreen size must be positive");
    screen_ = Image(width, height);
    InitializeWhiteTexture();
}

OffscreenRenderer::~OffscreenRenderer() = default;

Image OffscreenRenderer::Frame() {
    return ReadPixels(kScreenTarget);
}

void OffscreenRenderer::SavePng(const std::filesystem::path& path) {
    Frame().SavePng(path);
}

const Image& OffscreenRenderer::ScreenImage() {
    // Flush goes before Resolve, because Resolve draws only what is already recorded. The returned
    // reference is the live screen and not a copy, so later drawing shows through it.
    Flush();
    Resolve();
    return screen_;
}

void OffscreenRenderer::ResizeScreen(int width, int height) {
    if (width <= 0 || height <= 0) throw RenderError("offscreen size must be positive");
    // The same size keeps the pixels and the kept frames as they are.
    if (width == screen_.Width() && height == screen_.Height()) return;
    Flush();
    screen_ = Image(width, height);
    // The record, the previous frame and the snapshot all describe the old size. Resolve copies
    // the snapshot over the screen byte for byte, so keeping it would break on a new size.
    ForgetFrames();
}

// For drawing only: asking for a texture target marks its smaller copies as stale.
// BackendReadPixels goes to the image directly for that reason.
Image& OffscreenRenderer::TargetImage() {
    if (target_ == kScreenTarget) return screen_;
    OffscreenTexture& t = textures_[target_];
    t.mipsValid = false;  // about to be drawn into
    return t.image;
}

void OffscreenRenderer::BackendCreateTexture(TextureId id, int width, int height, bool) {
    // Ids index three arrays in parallel, which must grow together. Growing can move the textures,
    // so pointers to them are taken for a single draw and not kept.
    if (id >= textures_.size()) {
        textures_.resize(id + 1);
        versions_.resize(id + 1, 0);
        usedInFrame_.resize(id + 1, 0);
    }
    // Waiting draws may still refer to what this id held before, so they run before the slot is
    // replaced. The new version keeps a reused id from comparing equal to its earlier use.
    TextureChanged(id);
    textures_[id] = OffscreenTexture{Image(width, height), {}, false};
}

void OffscreenRenderer::BackendUpdateTexture(TextureId id, RectInt rect, const std::uint8_t* rgba,
                                             int pitch) {
    // Has to happen before the copy below, so that draws already recorded see the old pixels.
    TextureChanged(id);
    OffscreenTexture& t = textures_[id];
    t.mipsValid = false;
    auto pixels = t.image.Pixels();
    // `pitch` is the distance in bytes between source rows. The rectangle is not clipped here and
    // must lie inside the texture.
    for (int y = 0; y < rect.height; ++y) {
        std::memcpy(&pixels[(static_cast<std::size_t>(rect.y + y) * t.image.Width() + rect.x) * 4],
                    rgba + static_cast<std::size_t>(y) * pitch,
                    static_cast<std::size_t>(rect.width) * 4);
    }
}

void OffscreenRenderer::BackendDestroyTexture(TextureId id) {
    // Draws that wait for this texture run first. The slot itself stays, so other ids keep their
    // meaning, and the emptied image is treated by ChooseSampling like no texture.
    TextureChanged(id);
    textures_[id] = OffscreenTexture{};
}

void OffscreenRenderer::BackendSetTarget(TextureId target) {
    target_ = target;
}

namespace {

// Packs to the byte order of Load and Store, rounding to nearest: 0.5 · 255 = 127.5 becomes 128.
std::uint32_t PixelOf(Color c) {
    auto to8 = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return to8(c.r) | to8(c.g) << 8 | to8(c.b) << 16 | to8(c.a) << 24;
}

// Overwrites without blending, alpha included. The rectangle may reach outside the image and is
// clipped first.
void FillRect(Image& image, std::uint32_t pixel, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.Width());
    y1 = std::min(y1, image.Height());
    if (x0 >= x1) return;
    auto pixels = image.Pixels();
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = &pixels[(static_cast<std::size_t>(y) * image.Width() + x0) * 4];
        for (int x = 0; x < x1 - x0; ++x) Store(row + x * 4, pixel);
    }
}

}  // namespace

void OffscreenRenderer::BackendClear(Color c) {
    const std::uint32_t pixel = PixelOf(c);
    if (target_ != kScreenTarget) {
        // Screen draws that sample this texture may still be waiting; they must run before its
        // pixels are wiped.
        TextureChanged(target_);
        Image& target = TargetImage();
        FillRect(target, pixel, 0, 0, target.Width(), target.Height());
        return;
    }
    ScreenCommand command;
    command.clear = true;
    command.clearPixel = pixel;
    command.bounds = {0, 0, screen_.Width(), screen_.Height()};
    // A clear has no vertices, so its colour alone serves as the hash. It covers the whole screen
    // whatever the clip, which lets ExecuteWithin drop everything recorded before it.
    command.hash = pixel;
    command.covers = command.bounds;
    Record(command, {}, {});
}

void OffscreenRenderer::FillScreen(std::uint32_t pixel, const RectInt& rect) {
    FillRect(screen_, pixel, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

void OffscreenRenderer::BackendReadPixels(Image& into) {
    // Only the screen can have waiting draws; draws into textures are carried out at once.
    if (target_ == kScreenTarget) Resolve();
    into = target_ == kScreenTarget ? screen_ : textures_[target_].image;
}

namespace {

bool SameColor(const Vertex& a, const Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Two triangles covering an axis-aligned rectangle, one colour, texture unrotated: the common
// UI quad, drawn without per-row edge work. Fills corners (x0, y0) to (x1, y1) and their UVs.
bool AsRectangle(const Vertex* v[6], Vertex& lo, Vertex& hi) {
    // Slot 0 holds the first vertex's coordinate and slot 1 the only other value allowed; equal
    // slots mean that no second value has been seen. The comparison is exact, so a quad tilted by
    // the smallest amount is drawn as triangles.
    float xs[2] = {v[0]->x, v[0]->x}, ys[2] = {v[0]->y, v[0]->y};
    for (int i = 0; i < 6; ++i) {
        if (!SameColor(*v[i], *v[0])) return false;
        if (v[i]->x != xs[0] && v[i]->x != xs[1]) {
            if (xs[0] != xs[1]) return false;
            xs[1] = v[i]->x;
        }
        if (v[i]->y != ys[0] && v[i]->y != ys[1]) {
            if (ys[0] != ys[1]) return false;
            ys[1] = v[i]->y;
        }
    }
    if (xs[0] == xs[1] || ys[0] == ys[1]) return false;
    // Each triangle must have three distinct corners, and together all four.
    int corners = 0;
    for (int t = 0; t < 2; ++t) {
        int mask = 0;
        for (int i = 0; i < 3; ++i) {
            const Vertex& p = *v[t * 3 + i];
            mask |= 1 << ((p.x == xs[1] ? 1 : 0) + (p.y == ys[1] ? 2 : 0));
        }
        if (__builtin_popcount(mask) != 3) return false;
        corners |= mask;
        // Two triangles of one diagonal: each leaves out an opposite corner.
        if (t == 1 && (corners != 15)) return false;
    }
    // u must follow x only, v follow y only.
    float u[2] = {0, 0}, vv[2] = {0, 0};
    bool haveU[2] = {false, false}, haveV[2] = {false, false};
    for (int i = 0; i < 6; ++i) {
        const int cx = v[i]->x == xs[1], cy = v[i]->y == ys[1];
        if (haveU[cx] && u[cx] != v[i]->u) return false;
        if (haveV[cy] && vv[cy] != v[i]->v) return false;
        u[cx] = v[i]->u;
        vv[cy] = v[i]->v;
        haveU[cx] = haveV[cy] = true;
    }
    // `lo` takes the first vertex's coordinates, which need not be the smaller ones: a quad that
    // starts at x = 10 and reaches back to x = 2 has lo.x = 10 and hi.x = 2. Callers that need an
    // order take min and max.
    lo = *v[0];
    hi = *v[0];
    lo.x = xs[0];
    lo.y = ys[0];
    lo.u = u[0];
    lo.v = vv[0];
    hi.x = xs[1];
    hi.y = ys[1];
    hi.u = u[1];
    hi.v = vv[1];
    return true;
}

// Triangles are taken in aligned groups of six indices (a quad), so that what a group draws
// depends on its own vertices only: the frame comparison relies on it.
constexpr std::size_t kGroup = 6;

// Rectangles that only touch give nullopt, so a returned rectangle has at least one pixel.
std::optional<RectInt> Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    if (x0 >= x1 || y0 >= y1) return std::nullopt;
    return RectInt{x0, y0, x1 - x0, y1 - y0};
}

// The bounding box of both, which may take in pixels that belong to neither.
RectInt Union(const RectInt& a, const RectInt& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long Area(const RectInt& r) {
    // Widened before multiplying: 50000 × 50000 is 2.5 billion and would overflow a 32-bit int.
    return static_cast<long long>(r.width) * r.height;
}

// The pixels that vertices can touch (a pixel of margin), within `limit`.
RectInt BoundsOf(std::span<const Vertex> vertices, std::span<const int> indices, int base,
                 const RectInt& limit) {
    // Starts inverted, so that an empty index list is recognised below by x0 > x1.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i : indices) {
        const Vertex& v = vertices[static_cast<std::size_t>(base + i)];
        // A coordinate that is not finite has no usable bounds, so the draw is assumed to touch
        // everything it may.
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return limit;
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    if (x0 > x1) return {limit.x, limit.y, 0, 0};
    // Keeps the conversion to int and the widths computed from it inside the range of int.
    const auto clampTo = [](float v) { return std::clamp(v, -1e8f, 1e8f); };
    // Rounds outwards and adds the margin: x from 10.2 to 20.7 becomes the pixels from 9 up to,
    // but not including, 22. Too large costs some repainting; too small would leave stale pixels.
    const RectInt r{static_cast<int>(std::floor(clampTo(x0))) - 1,
                    static_cast<int>(std::floor(clampTo(y0))) - 1, 0, 0};
    const int rx1 = static_cast<int>(std::ceil(clampTo(x1))) + 1;
    const int ry1 = static_cast<int>(std::ceil(clampTo(y1))) + 1;
    return Intersect(RectInt{r.x, r.y, rx1 - r.x, ry1 - r.y}, limit).value_or(RectInt{limit.x, limit.y, 0, 0});
}

// The pixels an untextured opaque quad paints (exactly those a row fill takes), if it is one.
std::optional<RectInt> OpaqueRectangle(TextureId texture, std::span<const Vertex> vertices,
                                       std::span<const int> indices, const RectInt& limit) {
    // The result lets ExecuteWithin skip all earlier draws underneath, so it must not claim a
    // pixel that stays unpainted. Anything but a single flat quad is therefore turned down.
    if (texture != kWhiteTexture || indices.size() != kGroup) return std::nullopt;
    const Vertex* six[6];
    for (std::size_t k = 0; k < kGroup; ++k) six[k] = &vertices[static_cast<std::size_t>(indices[k])];
    Vertex lo, hi;
    // The alpha test uses the same fixed-point value as the drawing: 256 is what makes Span store
    // the colour without blending.
    if (!AsRectangle(six, lo, hi) || ToFixed8(lo.a) != 256) return std::nullopt;
    const int x0 = PixelStart(std::min(lo.x, hi.x)), x1 = PixelStart(std::max(lo.x, hi.x));
    const int y0 = PixelStart(std::min(lo.y, hi.y)), y1 = PixelStart(std::max(lo.y, hi.y));
    return Intersect(RectInt{x0, y0, x1 - x0, y1 - y0}, limit);
}

// Passing an earlier result as `h` continues the hash over another block. A match is only a hint:
// Damage compares the bytes as well before it treats two draws as equal.
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t h) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        // Multiplication carries differences only upwards; the shift brings high bits back down so
        // that they affect the low ones too.
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

}  // namespace

void OffscreenRenderer::BackendDraw(TextureId texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    if (target_ != kScreenTarget) {
        // If the target texture is used by waiting screen draws, those draws run first with its
        // present content.
        TextureChanged(target_);
        DrawBatch(texture == kWhiteTexture ? nullptr : &textures_[texture], vertices, indices);
        return;
    }
    const RectInt screen{0, 0, screen_.Width(), screen_.Height()};
    ScreenCommand command;
    command.texture = texture;
    // The version, not the id alone, tells whether two frames drew with the same pixels, since a
    // texture can change between them.
    command.version = versions_[texture];
    command.clip = clip_;
    // A clip wholly off the screen leaves an empty limit and so empty bounds, but the draw is
    // still recorded to keep the lists comparable.
    const RectInt limit = clip_ ? Intersect(*clip_, screen).value_or(RectInt{}) : screen;
    command.bounds = BoundsOf(vertices, indices, 0, limit);
    std::uint64_t h = 0xCBF29CE484222325ull ^ texture;
    h = HashBytes(vertices.data(), vertices.size_bytes(), h);
    command.hash = HashBytes(indices.data(), indices.size_bytes(), h);
    command.covers = OpaqueRectangle(texture, vertices, indices, limit);
    // Lets TextureChanged find out whether this frame depends on the texture.
    usedInFrame_[texture] = frameNumber_;
    Record(command, vertices, indices);
}

void OffscreenRenderer::DrawBatch(OffscreenTexture* tex, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
    std::size_t i = 0;
    while (i + 2 < indices.size()) {
        // Fifteen indices make two groups of six and one triangle; one or two left over at the end
        // draw nothing.
        if (i + 5 < indices.size()) {
            const Vertex* six[6];
            for (int k = 0; k < 6; ++k) six[k] = &vertices[indices[i + k]];
            Vertex lo, hi;
            if (AsRectangle(six, lo, hi)) {
                DrawRectangle(tex, lo, hi);
            } else {
                DrawTriangle(tex, *six[0], *six[1], *six[2]);
                DrawTriangle(tex, *six[3], *six[4], *six[5]);
            }
            i += kGroup;
            continue;
        }
        DrawTriangle(tex, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
        i += 3;
    }
}

// --- Keeping frames -------------------------------------------------------------------------

void OffscreenRenderer::FrameRecord::Reset() {
    // Clearing a vector keeps its capacity, so later frames fill memory that is already there.
    commands.clear();
    vertices.clear();
    indices.clear();
}

void OffscreenRenderer::ForgetFrames() {
    frame_.Reset();
    previous_.Reset();
    snapshotDraws_ = 0;
    snapshot_ = Image();
    previousValid_ = false;
    immediate_ = false;
    recording_ = true;
    // Marks in usedInFrame_ carry the old number and stop counting without the array being
    // cleared.
    ++frameNumber_;
}

void OffscreenRenderer::SetKeepFrames(bool keep) {
    // What is pending is drawn under the old mode before ForgetFrames drops the records.
    Flush();
    Resolve();
    ForgetFrames();
    keepFrames_ = keep;
}

void OffscreenRenderer::Record(ScreenCommand command, std::span<const Vertex> vertices,
                               std::span<const int> indices) {
    if (!keepFrames_) {
        // Without kept frames each command goes straight to the screen and nothing is stored for
        // comparison.
        redraw_ = RedrawStats{};
        immediate_ = true;
        recording_ = false;
    } else if (command.clear && immediate_) {
        // A clear after the frame was drawn (read back, or presented by a window that does not
        // end the frame) starts the next one: nothing before it shows.
        EndFrame();
    }
    // Frames drawn without ever being presented are not kept past a size.
    constexpr std::size_t kMaxVertices = 1u << 20;
    if (recording_ && frame_.vertices.size() + vertices.size() > kMaxVertices) {
        recording_ = false;
        Resolve();
    }
    if (recording_) {
        // Positions instead of pointers, because the vectors move their contents when they grow.
        command.firstVertex = static_cast<std::uint32_t>(frame_.vertices.size());
        command.vertexCount = static_cast<std::uint32_t>(vertices.size());
        command.firstIndex = static_cast<std::uint32_t>(frame_.indices.size());
        command.indexCount = static_cast<std::uint32_t>(indices.size());
        frame_.vertices.insert(frame_.vertices.end(), vertices.begin(), vertices.end());
        frame_.indices.insert(frame_.indices.end(), indices.begin(), indices.end());
        frame_.commands.push_back(command);
    }
    // The command waits for Resolve. Once the frame has been resolved, later commands are both
    // recorded and drawn, so the next frame still has a full list to compare with.
    if (!immediate_) return;
    if (command.clear) {
        FillScreen(command.clearPixel, command.bounds);
    } else {
        const std::optional<RectInt> noDamage;
        // A direct draw is limited by the current clip only, not by a damaged rectangle.
        damage_ = noDamage;
        DrawBatch(command.texture == kWhiteTexture ? nullptr : &textures_[command.texture],
                  vertices, indices);
    }
}

// Call this before touching a texture's pixels. It needs no Resolve once the frame is being drawn
// directly, as the earlier draws are on the screen by then. All textures share one version
// counter, so two changes do not get the same number.
void OffscreenRenderer::TextureChanged(TextureId id) {
    // Kept draws must see the pixels they were given: draw them now.
    if (id < usedInFrame_.size() && usedInFrame_[id] == frameNumber_ && !immediate_) Resolve();
    if (id < versions_.size()) versions_[id] = nextVersion_++;
}

void OffscreenRenderer::Execute(const ScreenCommand& c, const std::optional<RectInt>& damage) {
    if (damage && !Intersect(c.bounds, *damage)) return;
    if (c.clear) {
        // The intersection can be dereferenced here because the first line returned if there was
        // none.
        FillScreen(c.clearPixel, damage ? *Intersect(c.bounds, *damage) : c.bounds);
        return;
    }
    // The recorded clip stands in for the current one during the replay. Resolve can run between a
    // caller's own drawing calls, so the caller's clip is put back afterwards.
    const std::optional<RectInt> clip = clip_;
    clip_ = c.clip;
    damage_ = damage;
    DrawBatch(c.texture == kWhiteTexture ? nullptr : &textures_[c.texture],
              std::span<const Vertex>(frame_.vertices).subspan(c.firstVertex, c.vertexCount),
              std::span<const int>(frame_.indices).subspan(c.firstIndex, c.indexCount));
    damage_.reset();
    clip_ = clip;
}

void OffscreenRenderer::Resolve() {
    // Nothing kept (a read after the present): the screen is up to date and the frame goes on.
    if (immediate_ || frame_.commands.empty()) return;
    // From here on the rest of the frame is drawn as it arrives.
    immediate_ = true;
    const TextureId target = target_;
    // DrawBatch paints into whatever target is set, and Resolve may be called while a texture is
    // the target.
    target_ = kScreenTarget;
    std::vector<RectInt> damage;
    // Comparing makes sense only if both frames begin with a clear. Their pixels then follow from
    // their commands alone, and the screen still shows the previous frame.
    const bool keyed = previousValid_ && !frame_.commands.empty() && frame_.commands[0].clear;
    const RectInt screen{0, 0, screen_.Width(), screen_.Height()};
    const long long screenArea = Area(screen);
    std::size_t shared = 0;
    if (keyed) damage = Damage(shared);
    // The snapshot holds while every frame starts with the draws it was taken after.
    if (!keyed || shared < snapshotDraws_) snapshotDraws_ = 0;
    long long total = 0;
    for (const RectInt& r : damage) total += Area(r);
    redraw_ = RedrawStats{};
    redraw_.pixels = screenArea;
    // Beyond three quarters of the screen a full draw is preferred: at 1920 × 1080 the limit is
    // 1555200 of 2073600 pixels. Two equal frames give no rectangles and a total of 0, and the
    // screen is left as it is.
    if (keyed && total < screenArea * 3 / 4) {
        redraw_.full = false;
        redraw_.pixels = total;
        redraw_.rectangles = static_cast<int>(damage.size());
        for (const RectInt& r : damage) ExecuteWithin(r, true);
    } else if (snapshotDraws_ > 0 && SharesMostWork(snapshotDraws_)) {
        redraw_.fromSnapshot = true;
        // Replaces the first snapshotDraws_ commands by a copy. Both images have the same size,
        // since ResizeScreen drops the snapshot.
        std::memcpy(screen_.Pixels().data(), snapshot_.Data(), snapshot_.Pixels().size());
        ExecuteWithin(screen, false, snapshotDraws_);
    } else if (keyed && shared > 0 && shared < frame_.commands.size() && SharesMostWork(shared)) {
        // Drawn in full, with the screen kept after the draws this frame shares with the last.
        ExecuteWithin(screen, false, 0, shared);
        // Taken between the shared draws and the rest, so it holds nothing that differed between
        // these two frames. A later frame can start from it as long as its shared beginning is at
        // least this long.
        snapshot_ = screen_;
        snapshotDraws_ = shared;
        ExecuteWithin(screen, false, shared);
    } else {
        ExecuteWithin(screen, false);
    }
    target_ = target;
}

bool OffscreenRenderer::SharesMostWork(std::size_t draws) const {
    // Pixels each draw can touch, as the measure of its work; the start must be most of it.
    long long start = 0, all = 0;
    for (std::size_t i = 0; i < frame_.commands.size(); ++i) {
        const long long area = Area(frame_.commands[i].bounds);
        all += area;
        if (i < draws) start += area;
    }
    // True above two thirds, in whole numbers. Areas of 100 and 100 at the start and 60 after them
    // give 600 > 520. If nothing has an area the answer is no.
    return start * 3 > all * 2;
}

void OffscreenRenderer::ExecuteWithin(const RectInt& rect, bool damaged, std::size_t from,
                                      std::size_t to) {
    const auto contains = [](const RectInt& outer, const RectInt& inner) {
        return inner.x >= outer.x && inner.y >= outer.y &&
               inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    };
    // Allows a `to` beyond the list to mean all commands.
    to = std::min(to, frame_.commands.size());
    // Searches backwards for the last opaque draw that covers the whole rectangle, since nothing
    // before it can show. With ten commands and the cover at index 4 the loop stops at first = 5
    // and drawing starts at 4; without a cover it starts at `from`.
    std::size_t first = to;
    while (first > from) {
        const ScreenCommand& c = frame_.commands[first - 1];
        if (c.covers && contains(*c.covers, rect)) break;
        --first;
    }
    if (first > from) --first;  // the covering draw itself
    // Without damage each draw is limited by its own clip alone.
    const std::optional<RectInt> damage = damaged ? std::optional<RectInt>(rect) : std::nullopt;
    for (std::size_t i = first; i < to; ++i) Execute(frame_.commands[i], damage);
}

void OffscreenRenderer::EndFrame() {
    if (!keepFrames_) return;
    // Needs the previous frame for its comparison, so it runs before the swap.
    Resolve();
    std::swap(frame_, previous_);
    // A list whose recording stopped part way does not describe what is on the screen, so the next
    // frame must not be compared with it.
    previousValid_ = recording_ && !previous_.commands.empty() && previous_.commands[0].clear;
    frame_.Reset();
    immediate_ = false;
    recording_ = true;
    // Texture uses recorded in the frame just ended no longer force a Resolve.
    ++frameNumber_;
}

void OffscreenRenderer::BackendPresent() {
    EndFrame();
}

// Walks both command lists side by side and collects rectangles that take in every difference
// found. `sharedPrefix` receives the number of equal commands before the first difference, which
// Resolve uses for its snapshot.
std::vector<RectInt> OffscreenRenderer::Damage(std::size_t& sharedPrefix) const {
    const std::vector<ScreenCommand>& was = previous_.commands;
    const std::vector<ScreenCommand>& now = frame_.commands;
    std::vector<RectInt> rects;
    // Close or overlapping rectangles become one; few rectangles are drawn again at most.
    constexpr int kNear = 8;
    constexpr std::size_t kMaxRects = 12;
    const auto add = [&](RectInt r) {
        if (r.width <= 0 || r.height <= 0) return;
        // Starts over after each merge, because the grown rectangle may now reach ones that were
        // passed over before.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                // Rectangles merge when the gap is under kNear: spans 0 to 10 and 15 to 25 do, as
                // 10 + 8 is past 15, while a second span starting at 18 stays apart.
                const RectInt grown{rects[i].x - kNear, rects[i].y - kNear,
                                    rects[i].width + 2 * kNear, rects[i].height + 2 * kNear};
                if (!Intersect(grown, r)) continue;
                r = Union(r, rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
        rects.push_back(r);
        // A union covers both of its parts, so keeping the list short costs extra repainting and
        // cannot lose a changed pixel.
        while (rects.size() > kMaxRects) {
            std::size_t bi = 0, bj = 1;
            long long best = -1;
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    const long long grow =
                        Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                    if (best < 0 || grow < best) best = grow, bi = i, bj = j;
                }
            rects[bi] = Union(rects[bi], rects[bj]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        }
    };
    const auto vertsOf = [](const FrameRecord& f, const ScreenCommand& c) {
        return std::span<const Vertex>(f.vertices).subspan(c.firstVertex, c.vertexCount);
    };
    const auto indicesOf = [](const FrameRecord& f, const ScreenCommand& c) {
        return std::span<const int>(f.indices).subspan(c.firstIndex, c.indexCount);
    };
    const auto sameState = [](const ScreenCommand& a, const ScreenCommand& b) {
        // Everything but the vertex and index contents. The texture's version is included, so new
        // pixels under the same id count as a change.
        return a.clear == b.clear && a.clearPixel == b.clearPixel && a.texture == b.texture &&
               a.version == b.version && a.clip == b.clip && a.vertexCount == b.vertexCount &&
               a.indexCount == b.indexCount;
    };
    // An empty span's data() may be null, which memcmp must not get even for no bytes.
    const auto sameIndices = [&](const ScreenCommand& a, const ScreenCommand& b) {
        return a.indexCount == 0 ||
               std::memcmp(indicesOf(previous_, a).data(), indicesOf(frame_, b).data(),
                           a.indexCount * sizeof(int)) == 0;
    };
    const auto same = [&](const ScreenCommand& a, const ScreenCommand& b) {
        // The cheap tests come first and the byte comparison decides, so two different draws with
        // the same hash are not taken for equal.
        return sameState(a, b) && a.hash == b.hash && sameIndices(a, b) &&
               (a.vertexCount == 0 ||
                std::memcmp(vertsOf(previous_, a).data(), vertsOf(frame_, b).data(),
                            a.vertexCount * sizeof(Vertex)) == 0);
    };
    // Two versions of one draw with the same triangles: only the groups that moved are damage.
    const auto addChangedGroups = [&](const ScreenCommand& a, const ScreenCommand& b) {
        const auto va = vertsOf(previous_, a), vb = vertsOf(frame_, b);
        const auto ia = indicesOf(previous_, a);
        const RectInt screen{0, 0, screen_.Width(), screen_.Height()};
        const RectInt clipLimit =
            a.clip ? Intersect(*a.clip, screen).value_or(RectInt{}) : screen;
        std::size_t i = 0;
        while (i + 2 < ia.size()) {
            // Cuts groups just as DrawBatch does, so that a group judged unchanged is also drawn
            // unchanged.
            const std::size_t n = i + 5 < ia.size() ? kGroup : 3;
            const auto group = ia.subspan(i, n);
            bool changed = false;
            for (int k : group)
                if (std::memcmp(&va[static_cast<std::size_t>(k)], &vb[static_cast<std::size_t>(k)],
                                sizeof(Vertex)) != 0) {
                    changed = true;
                    break;
                }
            if (changed) {
                // Both places are damage: the old one has to be uncovered and the new one painted.
                add(BoundsOf(va, group, 0, clipLimit));
                add(BoundsOf(vb, group, 0, clipLimit));
            }
            i += n;
        }
    };
    // Limits the search at each difference. A longer insertion is still handled, only with more
    // damage than needed.
    constexpr std::size_t kLookAhead = 8;
    std::size_t i = 0, j = 0;
    sharedPrefix = 0;
    bool diverged = false;
    while (i < was.size() || j < now.size()) {
        if (i < was.size() && j < now.size() && same(was[i], now[j])) {
            if (!diverged) ++sharedPrefix;
            ++i;
            ++j;
            continue;
        }
        diverged = true;
        if (i >= was.size()) {
            // The previous frame has run out, so the remaining draws are new.
            add(now[j++].bounds);
            continue;
        }
        if (j >= now.size()) {
            add(was[i++].bounds);
            continue;
        }
        // Draws added or taken away: find where the two frames meet again.
        std::size_t inserted = 0, removed = 0;
        for (std::size_t k = 1; k <= kLookAhead && !inserted && j + k < now.size(); ++k)
            if (same(was[i], now[j + k])) inserted = k;
        for (std::size_t k = 1; k <= kLookAhead && !removed && i + k < was.size(); ++k)
            if (same(was[i + k], now[j])) removed = k;
        // Takes the shorter way back to a match. For A B C followed by A X B C, the mismatch at B
        // and X finds B one place further on, so only X's bounds are damage and B and C match
        // again.
        if (inserted && (!removed || inserted <= removed)) {
            for (std::size_t k = 0; k < inserted; ++k) add(now[j + k].bounds);
            j += inserted;
        } else if (removed) {
            for (std::size_t k = 0; k < removed; ++k) add(was[i + k].bounds);
            i += removed;
        } else {
            // The same draw with only its vertices altered, such as one moved item in a batch, is
            // compared group by group instead of repainting all of its bounds.
            if (!was[i].clear && sameState(was[i], now[j]) && sameIndices(was[i], now[j])) {
                addChangedGroups(was[i], now[j]);
            } else {
                add(was[i].bounds);
                add(now[j].bounds);
            }
            ++i;
            ++j;
        }
    }
    return rects;
}

namespace {

// Texels per pixel along the worse axis, from the UV planes.
float Footprint(const Plane& u, const Plane& v, float w, float h) {
    // Multiplying by the texture size turns UV steps into texels: 256 texels across 64 pixels give
    // 4.
    const float dx = std::hypot(u.a * w, v.a * h), dy = std::hypot(u.b * w, v.b * h);
    return std::max(dx, dy);
}

// Picks level and sampling: exact 1:1 copies stay exact; magnified or slightly minified
// textures are bilinear; strongly minified ones read the nearest texel of a prefiltered level.
void ChooseSampling(OffscreenTexture* tex, const Plane& u, const Plane& v, SpanSetup& s,
                    Sampling& sampling) {
    sampling = Sampling::None;
    // Leaves the texture pointer null; with Sampling::None, Span does not read it.
    if (!tex || tex->image.Empty()) return;
    s.u = u;
    s.v = v;
    const float w = static_cast<float>(tex->image.Width()),
                h = static_cast<float>(tex->image.Height());
    // The texture advances one texel per pixel, possibly mirrored, without rotation. Reading the
    // nearest texel then copies without blur.
    const bool oneToOne = std::fabs(std::fabs(u.a * w) - 1) < 1e-3f && std::fabs(u.b * w) < 1e-3f &&
                          std::fabs(v.a * h) < 1e-3f && std::fabs(std::fabs(v.b * h) - 1) < 1e-3f;
    if (oneToOne) {
        s.texture = &tex->image;
        sampling = Sampling::Nearest;
        return;
    }
    const float footprint = Footprint(u, v, w, h);
    if (footprint < 1.5f) {
        s.texture = &tex->image;
        sampling = Sampling::Bilinear;
        return;
    }
    // Each level halves the size, hence the logarithm: a footprint of 4 gives level 2, and 3 gives
    // log2 = 1.58, rounded to 2. From 1.5 upwards the result is at least 1.
    const int level = static_cast<int>(std::lround(std::log2(footprint)));
    s.texture = &tex->Level(level);
    sampling = Sampling::Nearest;
}

Raster RasterFor(Image& target, const std::optional<RectInt>& clip,
                 const std::optional<RectInt>& damage) {
    Raster raster{target, 0, 0, target.Width(), target.Height(), 0};
    if (clip) {
        raster.left = std::max(0, clip->x);
        raster.top = std::max(0, clip->y);
        raster.right = std::min(target.Width(), clip->x + clip->width);
        raster.bottom = std::min(target.Height(), clip->y + clip->height);
    }
    // Taken after the clip and before the damage. Moving it below the damage block would make
    // colours and texels depend on which part is repainted.
    raster.originLeft = raster.left;
    if (damage) {
        raster.left = std::max(raster.left, damage->x);
        raster.top = std::max(raster.top, damage->y);
        raster.right = std::min(raster.right, damage->x + damage->width);
        raster.bottom = std::min(raster.bottom, damage->y + damage->height);
    }
    return raster;
}

}  // namespace

void OffscreenRenderer::DrawRectangle(OffscreenTexture* tex, const Vertex& lo, const Vertex& hi) {
    SpanSetup s;
    s.cr = ToFixed8(lo.r);
    s.cg = ToFixed8(lo.g);
    s.cb = ToFixed8(lo.b);
    s.ca = ToFixed8(lo.a);
    // Alpha below 1/512 rounds to 0 and would change no pixel.
    if (s.ca == 0) return;
    const float x0 = std::min(lo.x, hi.x), x1 = std::max(lo.x, hi.x);
    const float y0 = std::min(lo.y, hi.y), y1 = std::max(lo.y, hi.y);
    Plane u, v;
    // The division is sound because AsRectangle accepts only quads with two distinct x and two
    // distinct y values. The slope is right in either order of lo and hi. With x from 10 to 20 and
    // u from 0 to 1, a = 0.1 and c = −1, so the first centre at 10.5 gets 0.05.
    u.a = (hi.u - lo.u) / (hi.x - lo.x);
    u.c = lo.u - u.a * lo.x;
    v.b = (hi.v - lo.v) / (hi.y - lo.y);
    v.c = lo.v - v.b * lo.y;
    Sampling sampling;
    ChooseSampling(tex, u, v, s, sampling);
    Raster raster = RasterFor(TargetImage(), clip_, damage_);
    const int px0 = PixelStart(x0), px1 = PixelStart(x1);
    raster.Rows(PixelStart(y0), PixelStart(y1),
                [&](int y) { raster.Fill(s, sampling, y, px0, px1); });
}

void OffscreenRenderer::DrawTriangle(OffscreenTexture* tex, const Vertex& p0, const Vertex& p1,
                                     const Vertex& p2) {
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    // Drops triangles without area, which have no planes; the negated form drops NaN coordinates
    // too.
    if (!(std::fabs(area) > 1e-12f)) return;
    Triangle tri{p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, 1.0f / area};

    SpanSetup s;
    s.uniformColor = SameColor(p0, p1) && SameColor(p0, p2);
    if (s.uniformColor) {
        s.cr = ToFixed8(p0.r);
        s.cg = ToFixed8(p0.g);
        s.cb = ToFixed8(p0.b);
        s.ca = ToFixed8(p0.a);
        // Only a uniform alpha can end the draw here. With differing corners, Blend skips the
        // transparent pixels one by one.
        if (s.ca == 0) return;
    } else {
        s.r = tri.PlaneOf(p0.r, p1.r, p2.r);
        s.g = tri.PlaneOf(p0.g, p1.g, p2.g);
        s.b = tri.PlaneOf(p0.b, p1.b, p2.b);
        s.a = tri.PlaneOf(p0.a, p1.a, p2.a);
    }
    Sampling sampling;
    ChooseSampling(tex, tri.PlaneOf(p0.u, p1.u, p2.u), tri.PlaneOf(p0.v, p1.v, p2.v), s, sampling);

    Raster raster = RasterFor(TargetImage(), clip_, damage_);
    // Edges with their slopes; a row takes pixels whose centres lie in [left edge, right edge),
    // and rows whose centres lie in [top, bottom), so neighbours never share a pixel.
    struct Edge {
        float ax, ay, by, slope;
    } edges[3];
    const Vertex* pts[3] = {&p0, &p1, &p2};
    for (int e = 0; e < 3; ++e) {
        const Vertex& a = *pts[e];
        const Vertex& b = *pts[(e + 1) % 3];
        // A horizontal edge needs no slope, because the half-open row test below can never select
        // it.
        edges[e] = Edge{a.x, a.y, b.y, a.y != b.y ? (b.x - a.x) / (b.y - a.y) : 0.0f};
    }
    const float minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
    raster.Rows(PixelStart(minY), PixelStart(maxY), [&](int y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        int hits = 0;
        for (const Edge& e : edges) {
            // Half-open in both directions, so a row passing exactly through a corner counts it
            // once for the two edges that meet there.
            if ((e.ay <= yc && yc < e.by) || (e.by <= yc && yc < e.ay)) {
                // For corners (0, 0), (10, 0), (0, 10), row 4 has its centre at 4.5. The slanted
                // edge gives 10 − 4.5 = 5.5 and the vertical one 0, so pixels 0 to 4 are filled;
                // pixel 5, with its centre exactly on the edge, is left to the neighbour.
                const float x = e.ax + (yc - e.ay) * e.slope;
                xl = std::min(xl, x);
                xr = std::max(xr, x);
                ++hits;
            }
        }
        if (hits >= 2) raster.Fill(s, sampling, y, PixelStart(xl), PixelStart(xr));
    });
}

}  // namespace engine
