/*
 * Passes the shift on to ColorExtension, which scales the whole-number offsets to fractions, and
 * names the four fields for reflection.
 */
#include "game/util/color_hsv.h"

#include "engine/scene/reflect.h"
#include "game/util/color_extension.h"

namespace game {

engine::Color ColorHSV::GetColor(engine::Color baseColor) const {
    return ColorExtension::CreateColor(baseColor, *this);
}

void ColorHSV::Reflect(engine::Reflector& r) {
    r.Field("H", H);
    r.Field("S", S);
    r.Field("V", V);
    r.Field("A", A);
}

}  // namespace game
