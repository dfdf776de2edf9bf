#pragma once
// A colour gradient: colour keys at positions 0..1, evaluated at a position by blending the
// two keys around it linearly. Positions before the first key take its colour, after the last
// key the last one's; keys may be listed in any order. Without keys it is white.
//
//   "_effectGradient": {"ColorKeys": [{"Color": "#000000", "Time": 0},
//                                     {"Color": "#FFFFFF", "Time": 1}]}

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace game {

struct ColorGradient {
    struct ColorKey {
        engine::Color Color = engine::Color::White();
        float Time = 0;

        void Reflect(engine::Reflector& r) {
            r.Field("Color", Color);
            r.Field("Time", Time);
        }
    };

    std::vector<ColorKey> ColorKeys;

    // Opaque black at 0 to opaque white at 1.
    static ColorGradient BlackToWhite() {
        return {{{engine::Color::Black(), 0}, {engine::Color::White(), 1}}};
    }

    // The colour at `t`, clamped to [0, 1]; a position that is not a number counts as 0.
    engine::Color Evaluate(float t) const;

    void Reflect(engine::Reflector& r) { r.Field("ColorKeys", ColorKeys); }
};

}  // namespace game
