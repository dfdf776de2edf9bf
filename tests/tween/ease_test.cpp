#include "tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tween/library.h"

namespace {

using tween::Ease;
using tween::Evaluate;

struct EaseCase {
    Ease ease;
    int value;    // stored in scene data, must never change
    float atOne;  // value at t = 1 with default parameters
};

// Every curve, with its id. The flash curves default to two legs (out and back), so they
// end where they started.
const EaseCase kAllEases[] = {
    {Ease::Unset, 0, 1},       {Ease::Linear, 1, 1},        {Ease::InSine, 2, 1},
    {Ease::OutSine, 3, 1},     {Ease::InOutSine, 4, 1},     {Ease::InQuad, 5, 1},
    {Ease::OutQuad, 6, 1},     {Ease::InOutQuad, 7, 1},     {Ease::InCubic, 8, 1},
    {Ease::OutCubic, 9, 1},    {Ease::InOutCubic, 10, 1},   {Ease::InQuart, 11, 1},
    {Ease::OutQuart, 12, 1},   {Ease::InOutQuart, 13, 1},   {Ease::InQuint, 14, 1},
    {Ease::OutQuint, 15, 1},   {Ease::InOutQuint, 16, 1},   {Ease::InExpo, 17, 1},
    {Ease::OutExpo, 18, 1},    {Ease::InOutExpo, 19, 1},    {Ease::InCirc, 20, 1},
    {Ease::OutCirc, 21, 1},    {Ease::InOutCirc, 22, 1},    {Ease::InElastic, 23, 1},
    {Ease::OutElastic, 24, 1}, {Ease::InOutElastic, 25, 1}, {Ease::InBack, 26, 1},
    {Ease::OutBack, 27, 1},    {Ease::InOutBack, 28, 1},    {Ease::InBounce, 29, 1},
    {Ease::OutBounce, 30, 1},  {Ease::InOutBounce, 31, 1},  {Ease::Flash, 32, 0},
    {Ease::InFlash, 33, 0},    {Ease::OutFlash, 34, 0},     {Ease::InOutFlash, 35, 0},
};

class EaseTest : public ::testing::Test {
  protected:
    void SetUp() override { tween::Reset(); }
    void TearDown() override { tween::Reset(); }
};

TEST_F(EaseTest, IdsEndPointsAndContinuityAtTheEnds) {
    static_assert(sizeof(kAllEases) / sizeof(kAllEases[0]) == tween::kEaseCount);
    for (const EaseCase& c : kAllEases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(static_cast<int>(c.ease), c.value);
        EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 1.0f), c.atOne, 1e-6f);
        // The pinned end points must agree with the curve just inside them.
        EXPECT_NEAR(Evaluate(c.ease, 1e-4f), 0.0f, 0.02f);
        EXPECT_NEAR(Evaluate(c.ease, 1.0f - 1e-4f), c.atOne, 0.02f);
        // Out-of-range input is clamped.
        EXPECT_FLOAT_EQ(Evaluate(c.ease, -0.5f), Evaluate(c.ease, 0.0f));
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.5f), Evaluate(c.ease, 1.0f));
    }
}

TEST_F(EaseTest, MidValuesMatchTheFormulas) {
    struct Mid {
        Ease ease;
        float t;
        float expected;
    };
    const Mid cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.29289322f},  // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},  // 1 - sqrt(3/4)
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.75f, 0.93301270f},
        // Elastic, amplitude 1, period 0.3: the phase lands on pi/6, sin = 1/2.
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        // InOutElastic, period 0.45: -(1/64) * sin(-0.6125 * 2pi / 0.45).
        {Ease::InOutElastic, 0.25f, 0.011969444f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.09968185f},  // overshoot 1.70158 * 1.525
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutBounce, 0.9f, 0.988125f},  // third arc
        // Two legs: up during the first half, down during the second.
        {Ease::Flash, 0.25f, 0.5f},
        {Ease::Flash, 0.5f, 1.0f},
        {Ease::Flash, 0.75f, 0.5f},
        {Ease::InFlash, 0.25f, 0.25f},
        {Ease::InFlash, 0.75f, 0.75f},
        {Ease::OutFlash, 0.25f, 0.75f},
        {Ease::InOutFlash, 0.125f, 0.125f},
    };
    for (const Mid& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST_F(EaseTest, ParametersChangeTheCurves) {
    // Overshoot 0 turns the back curve into a cubic.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0.0f, 0.0f), 0.125f, 1e-6f);
    // Amplitude 2: phase = 0.3 / 2pi * asin(1/2) = 0.025, sin lands on 7pi/6.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.5f, 2.0f, 0.3f), 0.96875f, 1e-5f);
    // Amplitudes below 1 count as 1; a period <= 0 means the default.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.5f, 0.5f, 0.0f), 1.015625f, 1e-5f);
    // Flash leg count: odd counts end at 1, a count of 1 is linear.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Flash, 1.0f, 3.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InFlash, 1.0f, 4.0f, 0.0f), 0.0f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.4f, 1.0f, 0.0f), 0.4f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, 3.0f, 0.0f), 0.5f, 1e-6f);  // middle of leg 2 (down)
    // Positive period accelerates: t is warped to t^2, so 0.5 sits at a quarter (mid leg 1).
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, 2.0f, 1.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, 2.0f, -1.0f), 0.5f, 1e-6f);  // 1 - 0.5^2 = 0.75
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.25f, 2.0f, -1.0f), 0.875f, 1e-6f);
}

TEST_F(EaseTest, UnsetFollowsTheDefaultEase) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.5f), 0.75f);  // OutQuad
    tween::SetDefaultEase(Ease::InQuad);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.5f), 0.25f);
    tween::SetDefaultEase(Ease::Unset);  // cannot point at itself
    EXPECT_EQ(tween::DefaultEase(), Ease::OutQuad);
    // An id from data outside the list behaves linearly instead of failing.
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(99), 0.3f), 0.3f);
}

}  // namespace
