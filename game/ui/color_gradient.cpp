/*
 * Finds the keys on either side of a position in one pass and blends them.
 */
#include "game/ui/color_gradient.h"

#include <cmath>

namespace game {

engine::Color ColorGradient::Evaluate(float t) const {
    if (ColorKeys.empty()) return engine::Color::White();
    t = std::isnan(t) ? 0 : engine::Math::Clamp01(t);
    // The nearest key at or below t and the nearest above it, without sorting.
    const ColorKey* below = nullptr;
    const ColorKey* above = nullptr;
    const ColorKey* first = &ColorKeys.front();
    const ColorKey* last = first;
    for (const ColorKey& key : ColorKeys) {
        if (key.Time < first->Time) first = &key;
        if (key.Time >= last->Time) last = &key;
        // Among keys with equal times at or below t, the one listed last wins.
        if (key.Time <= t && (!below || key.Time >= below->Time)) below = &key;
        if (key.Time > t && (!above || key.Time < above->Time)) above = &key;
    }
    if (!below) return first->Color;
    if (!above) return last->Color;
    // Always above zero, since below is at most t and above is greater. Keys at 0.2 and 0.6 with t
    // = 0.3 blend by 0.1 / 0.4 = 0.25.
    const float span = above->Time - below->Time;
    return engine::Color::Lerp(below->Color, above->Color, (t - below->Time) / span);
}

}  // namespace game
