/*
 * Draws white anti-aliased shapes from signed distances. Each Shapes method clamps its arguments
 * and passes a distance function, in pixels and negative inside, to Rasterize, which samples it at
 * pixel centres and writes only the alpha.
 */
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Coverage of a pixel from the signed distance of its centre (negative inside).
std::uint8_t Coverage(float distance) {
    // A centre exactly on the edge has c = 0.5 and alpha 128; half a pixel inside gives 255, half
    // a pixel outside 0.
    const float c = std::clamp(0.5f - distance, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

template <class Distance>
Image Rasterize(int width, int height, Distance distance) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Image image(width, height, Rgba8{255, 255, 255, 0});
    auto pixels = image.Pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] =
                Coverage(distance(x + 0.5f, y + 0.5f));
        }
    }
    return image;
}

}  // namespace

SlicedImage Shapes::RoundedRectangle(int width, int height, float radius) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float hw = width * 0.5f, hh = height * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
    SlicedImage out;
    out.image = Rasterize(width, height, [&](float x, float y) {
        // qx and qy measure how far the pixel lies past a rectangle shrunk by r. For 10x10 with r
        // = 3, pixel (0,0) has 2.5 in both, so its distance is 3.54 - 3 = 0.54 and its alpha 0.
        const float qx = std::fabs(x - hw) - (hw - r);
        const float qy = std::fabs(y - hh) - (hh - r);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    });
    // The cap keeps opposite borders from overlapping: a 5x5 picture with r = 2.5 rounds up to 3
    // but is held at 2.
    out.border = std::min(static_cast<int>(std::ceil(r)), std::min(width, height) / 2);
    return out;
}

Image Shapes::Circle(int diameter) {
    const float c = std::max(diameter, 1) * 0.5f;
    return Rasterize(diameter, diameter,
                     [&](float x, float y) { return std::hypot(x - c, y - c) - c; });
}

Image Shapes::Ring(int diameter, float thickness) {
    const float c = std::max(diameter, 1) * 0.5f;
    const float t = std::clamp(thickness, 0.0f, c);
    // Distance is taken from the ring's centre line: diameter 16 and thickness 4 give mid = 6,
    // with edges at radii 4 and 8.
    const float mid = c - t * 0.5f;
    return Rasterize(diameter, diameter, [&](float x, float y) {
        return std::fabs(std::hypot(x - c, y - c) - mid) - t * 0.5f;
    });
}

Image Shapes::Star(int diameter, int points, float innerRatio) {
    points = std::max(points, 2);
    const float c = std::max(diameter, 1) * 0.5f;
    const float inner = c * std::clamp(innerRatio, 0.0f, 1.0f);
    struct P {
        float x, y;
    };
    std::vector<P> poly;
    // Tips and inner vertices alternate, so five points make ten vertices 36 degrees apart.
    const int n = points * 2;
    for (int i = 0; i < n; ++i) {
        // Up is -y in picture rows.
        const double angle = -M_PI / 2 + M_PI * i / points;
        const float rad = i % 2 == 0 ? c : inner;
        poly.push_back({c + rad * static_cast<float>(std::cos(angle)),
                        c + rad * static_cast<float>(std::sin(angle))});
    }
    return Rasterize(diameter, diameter, [&](float x, float y) {
        float best = 1e30f;
        bool inside = false;
        for (int i = 0, j = n - 1; i < n; j = i++) {
            const P a = poly[j], b = poly[i];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float wx = x - a.x, wy = y - a.y;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            const float dx = wx - ex * t, dy = wy - ey * t;
            best = std::min(best, dx * dx + dy * dy);
            // Even-odd crossing test along the pixel's row; the first condition implies that ey is
            // not zero, so the division is defined.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
        }
        const float d = std::sqrt(best);
        return inside ? -d : d;
    });
}

}  // namespace engine
