#pragma once
// Layout, scrolling and sliders work one axis at a time: axis 0 is x (horizontal), 1 is y.

#include "engine/core/math.h"

namespace engine {

inline float& AxisMut(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisAt(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisAt(const Vector3& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace engine
