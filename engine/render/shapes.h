#pragma once
// Generated sprite pictures: white shapes on transparent pixels, anti-aliased over about one
// pixel, so that a vertex colour tints them. Pixels outside the shape are transparent white (not
// black), so linear filtering never darkens the edges. The same arguments always give the same
// pixels.

#include "engine/render/image.h"

namespace engine {

// A picture plus its 9-slice border (the same on every side), in pixels.
struct SlicedImage {
    Image image;
    int border = 0;
};

class Shapes {
  public:
    // `radius` is clamped to half the smaller side; the border is the radius rounded up, so the
    // corners stay whole when the middle is stretched.
    static SlicedImage RoundedRectangle(int width, int height, float radius);
    // A disc filling a `diameter` square.
    static Image Circle(int diameter);
    // A ring whose outer edge touches the square; `thickness` in pixels (clamped to the radius).
    static Image Ring(int diameter, float thickness);
    // A star with `points` tips (at least 2), the first pointing up; inner vertices at
    // `innerRatio` × the outer radius.
    static Image Star(int diameter, int points, float innerRatio);
};

}  // namespace engine
