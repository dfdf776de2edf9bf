#pragma once

#include <cstdint>

namespace tween {

// Easing curves. The numeric values are stored in scene data and must not change.
enum class Ease : std::int32_t {
    Unset = 0,  // the library's default ease
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

inline constexpr int kEaseCount = 36;

// Overshoot of the back curves (about 10% past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;
// Elastic curves: amplitude 1 and period 0.3 (0.45 for InOutElastic) unless given.
inline constexpr float kDefaultElasticPeriod = 0.3f;
inline constexpr float kDefaultInOutElasticPeriod = 0.45f;
// Flash curves: number of legs between start and end (2 = out and back), no acceleration.
inline constexpr float kDefaultFlashCount = 2.0f;

// Sentinel for "use the curve's own default" in the parameterised Evaluate.
inline constexpr float kEaseDefaultParam = -1e30f;

bool IsFlash(Ease ease);

// Eased progress for t in [0, 1] (clamped) with each curve's default parameters.
// Unset evaluates the library's current default ease.
float Evaluate(Ease ease, float t);

// overshootOrAmplitude: back overshoot, elastic amplitude (values below 1 mean 1),
// or the flash leg count (rounded, at least 1).
// period: elastic period (<= 0 means the default), or for the flash family the
// acceleration of the legs in [-1, 1] (positive: legs get shorter towards the end).
// Pass kEaseDefaultParam for either to get the curve's default.
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

}  // namespace tween
