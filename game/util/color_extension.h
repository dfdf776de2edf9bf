#pragma once
// Colour shifts in hue, saturation and value.

#include "engine/core/math.h"
#include "game/util/color_hsv.h"

namespace game {

class ColorExtension {
  public:
    // `color` shifted by `offset` (degrees and percentage points).
    static engine::Color CreateColor(engine::Color color, const ColorHSV& offset);
    // The same with fractional offsets: `h` in turns, `s`, `v`, `a` in [-1, 1].
    //
    // The hue wraps around (350 degrees + 20 gives 10, 10 - 20 gives 350); saturation, value
    // and alpha are clamped to [0, 1].
    static engine::Color AddHSV(engine::Color color, float h, float s, float v, float a);

    // Hue, saturation and value in [0, 1] of a colour's red, green and blue.
    static void RGBToHSV(engine::Color color, float& h, float& s, float& v);
    static engine::Color HSVToRGB(float h, float s, float v, float alpha = 1);
};

}  // namespace game
