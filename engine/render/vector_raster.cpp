#include "engine/render/vector_raster.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

void Path(cairo_t* cr, const std::vector<VectorRing>& rings) {
    for (const auto& ring : rings) {
        if (ring.size() < 3) continue;
        cairo_move_to(cr, ring[0].x, ring[0].y);
        for (std::size_t i = 1; i < ring.size(); ++i) cairo_line_to(cr, ring[i].x, ring[i].y);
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
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("vector raster: cannot allocate " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    const double sx = width / static_cast<double>(area.width);
    const double sy = height / static_cast<double>(area.height);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -area.x, -area.y);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Path(cr, rings);
    cairo_set_source_rgba(cr, style.fill.r, style.fill.g, style.fill.b, style.fill.a);
    cairo_fill_preserve(cr);
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        // Clip to the shape and stroke twice the width: the inner half is the border, so a
        // neighbour's own border meets it on the shared edge instead of overlapping it.
        cairo_clip_preserve(cr);
        cairo_identity_matrix(cr);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, style.outline.r, style.outline.g, style.outline.b, style.outline.a);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    Image image(width, height);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto dst = image.Pixels();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + y * stride);
        std::uint8_t* out = dst.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Native-endian premultiplied ARGB to straight RGBA.
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            out[x * 4 + 0] = Unpremultiply((p >> 16) & 0xFF, a);
            out[x * 4 + 1] = Unpremultiply((p >> 8) & 0xFF, a);
            out[x * 4 + 2] = Unpremultiply(p & 0xFF, a);
            out[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace engine
