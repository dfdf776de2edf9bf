/*
 * Each overload makes one EXPECT_NEAR per component, so a failure names the component that is off
 * and the test goes on.
 */
#pragma once
// Near-equality checks of vectors and colours, component by component.

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace engine::testing {

inline void ExpectNear(Vector2 actual, Vector2 expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}
inline void ExpectNear(Vector3 actual, Vector3 expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}
// Tighter than for vectors: one 8-bit step, 1/255 or about 0.004, would pass at 0.01 but fails
// here.
inline void ExpectNear(Color actual, Color expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tol);
    EXPECT_NEAR(actual.g, expected.g, tol);
    EXPECT_NEAR(actual.b, expected.b, tol);
    EXPECT_NEAR(actual.a, expected.a, tol);
}

}  // namespace engine::testing
