/*
 * Shifts a colour by converting it to hue, saturation and value, adding the offsets there and
 * converting back. Hue is held in turns, so 1 is a full circle, and both conversions split it into
 * six sectors.
 */
#include "game/util/color_extension.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Color;
namespace Math = engine::Math;

void ColorExtension::RGBToHSV(Color c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // A grey has no hue, so 0 stands in; adding saturation to a grey therefore gives a red.
    if (d <= 0) {
        h = 0;
        return;
    }
    float sixths;
    if (mx == c.r)
        sixths = (c.g - c.b) / d;
    else if (mx == c.g)
        sixths = 2 + (c.b - c.r) / d;
    else
        sixths = 4 + (c.r - c.g) / d;
    h = sixths / 6;
    // Between red and blue the hue comes out negative: (1, 0, 0.5) gives sixths -0.5 and h -0.083,
    // which becomes 0.917.
    if (h < 0) h += 1;
}

Color ColorExtension::HSVToRGB(float h, float s, float v, float alpha) {
    if (s <= 0) return {v, v, v, alpha};
    const float sixths = (h - std::floor(h)) * 6;
    // A tiny negative h can round to a full 6 sixths; the remainder brings that back to sector 0.
    const int sector = static_cast<int>(std::floor(sixths)) % 6;
    // With h 0.25 and s and v 1, sixths is 1.5, so sector 1 and f 0.5 give (0.5, 1, 0).
    const float f = sixths - std::floor(sixths);
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

Color ColorExtension::AddHSV(Color color, float h, float s, float v, float a) {
    float hue, sat, val;
    RGBToHSV(color, hue, sat, val);
    hue += h;
    // Wrapped into [0, 1) both ways (the colour copiers rely on the same shift); the clamp only
    // guards rounding.
    hue = Math::Clamp01(hue - std::floor(hue));
    sat = Math::Clamp01(sat + s);
    val = Math::Clamp01(val + v);
    return HSVToRGB(hue, sat, val, Math::Clamp01(color.a + a));
}

Color ColorExtension::CreateColor(Color color, const ColorHSV& offset) {
    return AddHSV(color, offset.H / 360.0f, offset.S / 100.0f, offset.V / 100.0f,
                  offset.A / 100.0f);
}

}  // namespace game
