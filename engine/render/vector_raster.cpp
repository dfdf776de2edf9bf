#include "engine/render/vector_raster.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// The rings in pixels, leaving out points within a quarter pixel of the last one kept: at a
// low density most of a detailed coast falls into a few pixels, and cairo's cost (its stroke
// above all) grows with the points, not the pixels.
void Path(cairo_t* cr, const std::vector<VectorRing>& rings, Rect area, double sx, double sy) {
    constexpr double kMinStep2 = 0.25 * 0.25;
    for (const auto& ring : rings) {
        if (ring.size() < 3) continue;
        double lx = (ring[0].x - area.x) * sx, ly = (ring[0].y - area.y) * sy;
        cairo_move_to(cr, lx, ly);
        for (std::size_t i = 1; i < ring.size(); ++i) {
            const double x = (ring[i].x - area.x) * sx, y = (ring[i].y - area.y) * sy;
            if ((x - lx) * (x - lx) + (y - ly) * (y - ly) < kMinStep2 && i + 1 < ring.size()) continue;
            cairo_line_to(cr, x, y);
            lx = x, ly = y;
        }
        cairo_close_path(cr);
    }
}

std::uint8_t Unpremultiply(std::uint32_t c, std::uint32_t a) {
    return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
}

}  // namespace

Image RasterizeVector(const std::vector<VectorRing>& rings, Rect area, int width, int height,
                      const VectorStyle& style) {
    if (width <= 0 || height <= 0 || area.width <= 0 || area.height <= 0) return Image();
    // Cairo draws straight into the result's pixels (no second copy), which are then turned
    // from its premultiplied native-endian ARGB into straight RGBA in place.
    Image image(width, height);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride != width * 4) throw std::runtime_error("vector raster: unexpected row stride");
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(image.Pixels().data(), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("vector raster: cannot allocate " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    const double sx = width / static_cast<double>(area.width);
    const double sy = height / static_cast<double>(area.height);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Path(cr, rings, area, sx, sy);
    cairo_set_source_rgba(cr, style.fill.r, style.fill.g, style.fill.b, style.fill.a);
    cairo_fill_preserve(cr);
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        // Stroke twice the width, then keep only what lies inside the shape: the inner half is
        // the border, so a neighbour's own border meets it on the shared edge instead of
        // overlapping it. (Masking with a fill is far cheaper in cairo than clipping to the path.)
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        cairo_set_source_rgba(cr, style.outline.r, style.outline.g, style.outline.b, style.outline.a);
        cairo_stroke_preserve(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
    } else {
        cairo_new_path(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    cairo_surface_destroy(surface);
    auto dst = image.Pixels();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = dst.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, out + x * 4, 4);
            std::uint32_t a = p >> 24;
            out[x * 4 + 0] = Unpremultiply((p >> 16) & 0xFF, a);
            out[x * 4 + 1] = Unpremultiply((p >> 8) & 0xFF, a);
            out[x * 4 + 2] = Unpremultiply(p & 0xFF, a);
            out[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

}  // namespace engine
