#pragma once
// Float to integer conversion as the stored values need it: toward zero, NaN as 0, and values
// beyond the int range saturating instead of being undefined.

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

inline std::int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace game
