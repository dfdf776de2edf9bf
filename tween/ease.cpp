/*
 * Turns a tween's normalised time into eased progress. Evaluate resolves an unset curve, clamps
 * time to 0..1 and then picks a formula, either inline or in one of the helpers above it, which
 * rely on that clamp. Its two optional parameters change meaning with the curve family: overshoot
 * for back, amplitude and period for elastic, leg count and time warp for flash. No state is kept
 * here; apart from the arguments, a result depends only on DefaultEase, and only when the curve is
 * unset.
 */
#include "tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tween/library.h"

namespace tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

float Pow2(float t) {
    return t * t;
}
float Pow3(float t) {
    return t * t * t;
}
float Pow4(float t) {
    return Pow2(Pow2(t));
}
float Pow5(float t) {
    return Pow4(t) * t;
}

// Builds the out and in-out variants of a power curve from its in variant.
template <float (*In)(float)>
float Out(float t) {
    // Turns the in curve by half a turn about (0.5, 0.5). With Pow2, t = 0.25 gives 1 - 0.75 *
    // 0.75 = 0.4375.
    return 1.0f - In(1.0f - t);
}
template <float (*In)(float)>
float InOut(float t) {
    // Two half-size copies that meet at 0.5. With Pow2, t = 0.75 feeds 0.5 to In, giving 1 - 0.25
    // * 0.5 = 0.875.
    return t < 0.5f ? In(2.0f * t) * 0.5f : 1.0f - In(2.0f - 2.0f * t) * 0.5f;
}

float OutBounce(float t) {
    // Four parabolic arcs of decreasing height; 7.5625 = 2.75^2 makes the first one reach 1.
    constexpr float k = 7.5625f;
    // Time is cut at 1, 2 and 2.5 parts of 2.75.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        // Centres t on the low point of the arc. At either edge t is 0.5 / d away, so k * t * t is
        // 0.25 and the arc meets its neighbours at 1. The later offsets work alike: 0.0625 +
        // 0.9375 and 0.015625 + 0.984375.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

float InBack(float t, float s) {
    // Negative while t is below s / (s + 1), which is the pull back before the start. With s = 1,
    // t = 0.25 gives -0.03125. At t = 1 the result is 1 for any s.
    return t * t * ((s + 1.0f) * t - s);
}
float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
float InOutBack(float t, float s) {
    s *= 1.525f;  // keeps the overshoot of each half close to that of the one-sided curve
    if (t < 0.5f) return InBack(2.0f * t, s) * 0.5f;
    return OutBack(2.0f * t - 1.0f, s) * 0.5f + 0.5f;
}

// Elastic: a sine of period p under an exponential envelope; s shifts the phase so that the
// curve passes through its end point.
float ElasticPhase(float amplitude, float period) {
    // The asin below would be NaN for an amplitude under 1; at exactly 1 it gives this same
    // quarter period.
    if (amplitude <= 1.0f) return period / 4.0f;
    // Chosen so that amplitude * sin(s * 2pi / period) is 1, which cancels the offset of 1 at the
    // curve's fixed end.
    return period / kTwoPi * std::asin(1.0f / amplitude);
}
float InElastic(float t, float a, float p) {
    // The envelope is still 1/1024 here, so the start has to be pinned to reach 0 exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = ElasticPhase(a, p);
    const float u = t - 1.0f;
    return -(a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
}
float OutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = ElasticPhase(a, p);
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}
float InOutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = ElasticPhase(a, p);
    // Runs from -1 to 1. At u = 0 the wave is -1 / a, so both branches below give 0.5 and join
    // without a jump.
    const float u = 2.0f * t - 1.0f;
    const float wave = std::sin((u - s) * kTwoPi / p);
    if (u < 0.0f) return -0.5f * a * std::exp2(10.0f * u) * wave;
    return 0.5f * a * std::exp2(-10.0f * u) * wave + 1.0f;
}

// Flash: the value travels between 0 and 1 `count` times (legs alternate up and down), so it
// ends at 1 for an odd count and at 0 for an even one. Each leg is shaped linear, in, out or
// in-out (quadratic). `accel` in [-1, 1] warps time so that legs shorten (positive) or
// lengthen (negative) towards the end.
float FlashCurve(Ease ease, float t, float count, float accel) {
    // Rounds to whole legs, so 2.5 becomes 3, and keeps at least one so that the last leg index is
    // never negative.
    const int legs = std::max(1, static_cast<int>(std::lround(count)));
    accel = std::clamp(accel, -1.0f, 1.0f);
    if (accel > 0.0f) {
        // With accel = 1 and four legs, t = 0.5 becomes 0.25, so the first leg alone takes half
        // the time.
        t = std::pow(t, 1.0f + accel);
    } else if (accel < 0.0f) {
        t = 1.0f - std::pow(1.0f - t, 1.0f - accel);
    }
    const float scaled = t * static_cast<float>(legs);
    // At t = 1 scaled equals legs; the cap keeps that point in the last leg with u = 1 instead of
    // starting another one.
    const int leg = std::min(static_cast<int>(scaled), legs - 1);
    const float u = std::clamp(scaled - static_cast<float>(leg), 0.0f, 1.0f);
    float shaped = u;
    switch (ease) {
        case Ease::InFlash:
            shaped = Pow2(u);
            break;
        case Ease::OutFlash:
            shaped = Out<Pow2>(u);
            break;
        case Ease::InOutFlash:
            shaped = InOut<Pow2>(u);
            break;
        default:
            break;
    }
    // Odd legs run back down. With two linear legs, t = 0.6 gives leg 1 and u = 0.2, hence 0.8.
    return (leg % 2 == 0) ? shaped : 1.0f - shaped;
}

}  // namespace

bool IsFlash(Ease ease) {
    // Depends on the enum order: the flash curves must stay contiguous, with Flash first and
    // InOutFlash last.
    return ease >= Ease::Flash && ease <= Ease::InOutFlash;
}

float Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, kEaseDefaultParam, kEaseDefaultParam);
}

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // Must come before the switch. If the default is itself Unset, the switch treats it as
    // OutQuad.
    if (ease == Ease::Unset) ease = DefaultEase();
    if (!(t > 0.0f)) t = 0.0f;  // also catches NaN
    if (t > 1.0f) t = 1.0f;
    // An exact match, so a caller who passes this very value as a real parameter gets the curve's
    // default instead.
    const bool defaultFirst = overshootOrAmplitude == kEaseDefaultParam;
    const bool defaultSecond = period == kEaseDefaultParam;

    switch (ease) {
        case Ease::Unset:
        case Ease::OutQuad:
            return Out<Pow2>(t);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return t >= 1.0f ? 1.0f : std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return t >= 1.0f ? 1.0f : 0.5f * (1.0f - std::cos(t * kPi));
        case Ease::InQuad:
            return Pow2(t);
        case Ease::InOutQuad:
            return InOut<Pow2>(t);
        case Ease::InCubic:
            return Pow3(t);
        case Ease::OutCubic:
            return Out<Pow3>(t);
        case Ease::InOutCubic:
            return InOut<Pow3>(t);
        case Ease::InQuart:
            return Pow4(t);
        case Ease::OutQuart:
            return Out<Pow4>(t);
        case Ease::InOutQuart:
            return InOut<Pow4>(t);
        case Ease::InQuint:
            return Pow5(t);
        case Ease::OutQuint:
            return Out<Pow5>(t);
        case Ease::InOutQuint:
            return InOut<Pow5>(t);
        // 2^(10(t-1)) is 1/1024 at t = 0; the end points are pinned so the curve starts at 0.
        case Ease::InExpo:
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1.0f - Pow2(t - 1.0f)));
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - Pow2(2.0f * t))));
            return 0.5f * (1.0f + std::sqrt(std::max(0.0f, 1.0f - Pow2(2.0f * t - 2.0f))));
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: {
            // An amplitude below 1 is raised to 1, the least with which the sine can span the
            // whole distance.
            const float a = defaultFirst ? 1.0f : std::max(1.0f, overshootOrAmplitude);
            float p = defaultSecond ? 0.0f : period;
            // Zero or negative periods also take the default, because the elastic helpers divide
            // by p.
            if (p <= 0.0f) {
                p = ease == Ease::InOutElastic ? kDefaultInOutElasticPeriod : kDefaultElasticPeriod;
            }
            if (ease == Ease::InElastic) return InElastic(t, a, p);
            if (ease == Ease::OutElastic) return OutElastic(t, a, p);
            return InOutElastic(t, a, p);
        }
        case Ease::InBack:
            return InBack(t, defaultFirst ? kDefaultOvershoot : overshootOrAmplitude);
        case Ease::OutBack:
            return OutBack(t, defaultFirst ? kDefaultOvershoot : overshootOrAmplitude);
        case Ease::InOutBack:
            return InOutBack(t, defaultFirst ? kDefaultOvershoot : overshootOrAmplitude);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            // Here the first parameter is the leg count and the second the time warp, where 0
            // leaves time unchanged.
            return FlashCurve(ease, t, defaultFirst ? kDefaultFlashCount : overshootOrAmplitude,
                              defaultSecond ? 0.0f : period);
    }
    return t;  // an out-of-range value read from data: behave linearly
}

}  // namespace tween
