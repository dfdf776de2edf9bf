#pragma once
// A colour offset in hue degrees and percentage points of saturation, value and alpha.

#include "engine/core/math.h"

namespace engine {
class Reflector;
}

namespace game {

struct ColorHSV {
    int H = 0;  // degrees
    int S = 0;  // percent
    int V = 0;  // percent
    int A = 0;  // percent

    // The base colour shifted by this offset (ColorExtension::CreateColor).
    engine::Color GetColor(engine::Color baseColor) const;
    // The opposite offset; it undoes the shift wherever nothing was clamped.
    ColorHSV GetReverse() const { return {-H, -S, -V, -A}; }

    bool operator==(const ColorHSV&) const = default;

    void Reflect(engine::Reflector& r);
};

}  // namespace game
