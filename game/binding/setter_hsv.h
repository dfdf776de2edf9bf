#pragma once
// The colour shift of the image and text setters: entry N of lists of hue degrees and
// saturation, value and alpha percentages, missing entries counting as 0; no shift at all when
// every list is empty.

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/reflect.h"
#include "engine/ui/graphic.h"
#include "game/binding/setter_list.h"
#include "game/util/color_extension.h"

namespace game {

class SetterHsv {
  public:
    const std::vector<float>& ColorH() const { return ColorH_; }
    void SetColorH(std::vector<float> value) { ColorH_ = std::move(value); }
    const std::vector<float>& ColorS() const { return ColorS_; }
    void SetColorS(std::vector<float> value) { ColorS_ = std::move(value); }
    const std::vector<float>& ColorV() const { return ColorV_; }
    void SetColorV(std::vector<float> value) { ColorV_ = std::move(value); }
    const std::vector<float>& ColorA() const { return ColorA_; }
    void SetColorA(std::vector<float> value) { ColorA_ = std::move(value); }

  protected:
    void ReflectHsv(engine::Reflector& r) {
        r.Field("ColorH", ColorH_);
        r.Field("ColorS", ColorS_);
        r.Field("ColorV", ColorV_);
        r.Field("ColorA", ColorA_);
    }

    // Shifts the colour of `graphic` by entry `index`.
    void ShiftHsv(engine::Graphic& graphic, int index) const {
        if (ColorH_.empty() && ColorS_.empty() && ColorV_.empty() && ColorA_.empty()) return;
        graphic.SetColor(ColorExtension::AddHSV(
            graphic.Color(), EntryOr(ColorH_, index, 0.0f) / 360,
            EntryOr(ColorS_, index, 0.0f) / 100, EntryOr(ColorV_, index, 0.0f) / 100,
            EntryOr(ColorA_, index, 0.0f) / 100));
    }

  private:
    std::vector<float> ColorH_;
    std::vector<float> ColorS_;
    std::vector<float> ColorV_;
    std::vector<float> ColorA_;
};

}  // namespace game
