#pragma once
// Anti-aliased rasterising of filled and outlined vector shapes (region outlines of a map).
//
// Rings are in shape units with y growing down; they may be open or closed, outer rings and
// holes together (filled by the even-odd rule, so a hole needs no particular winding). The
// outline is drawn centred on the edge, clipped to the shape, so neighbouring regions drawn
// side by side show one border of the given width and nothing spills over the neighbour.
// Thread-safe: any thread may rasterise (the map's zoom re-rasterises on a worker).

#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

using VectorRing = std::vector<Vector2>;

struct VectorStyle {
    Color fill{1, 1, 1, 1};
    Color outline{0.25f, 0.25f, 0.25f, 1};
    float outlineWidth = 1.5f;  // pixels of the result, whatever the density
};

// Draws the part `area` (shape units) of the rings into a picture of `width` × `height` pixels.
Image RasterizeVector(const std::vector<VectorRing>& rings, Rect area, int width, int height,
                      const VectorStyle& style);

}  // namespace engine
