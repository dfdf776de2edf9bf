#pragma once
// The colour shift of the image and text setters: entry N of lists of hue degrees and
// saturation, value and alpha percentages, missing entries counting as 0; no shift at all when
// every list is empty.

#include <vector>

#include "engine/core/math.h"
#include "game/binding/setter_list.h"
#include "game/util/color_extension.h"

namespace game {

struct SetterHsv {
    const std::vector<float>& h;
    const std::vector<float>& s;
    const std::vector<float>& v;
    const std::vector<float>& a;

    bool Any() const { return !h.empty() || !s.empty() || !v.empty() || !a.empty(); }

    engine::Color Apply(engine::Color color, int index) const {
        return ColorExtension::AddHSV(color, EntryOr(h, index, 0.0f) / 360,
                                      EntryOr(s, index, 0.0f) / 100, EntryOr(v, index, 0.0f) / 100,
                                      EntryOr(a, index, 0.0f) / 100);
    }
};

}  // namespace game
