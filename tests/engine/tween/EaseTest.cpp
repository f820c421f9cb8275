/*
 * Checks the easing functions that turn a time from 0 to 1 into progress. The tests cover exact
 * end values, clamping, a few known points, the overshoot of the Back curves and the default
 * choice.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Ease;
using engine::EaseValue;

// The test of the end values covers just the curves listed here, so a new one has to be added by
// hand.
constexpr Ease k_AllEases[] = {Ease::Linear,   Ease::InSine,    Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
                               Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
                               Ease::InBack,   Ease::OutBack,   Ease::InOutBack};

TEST(Ease, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne)
{
    for (const Ease ease : k_AllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << "time before the start clamps";
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << "time after the end clamps";
        // NaN fails every ordered comparison, so a plain clamp could let it through. The result
        // has to be 0 instead.
        EXPECT_EQ(EaseValue(ease, std::nanf("")), 0.0f);
    }
}

TEST(Ease, CurvesHaveTheirShapes)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad at 0.5 gives 1 - 0.5 * 0.5 = 0.75, and InSine gives 1 - cos(45 degrees), about
    // 0.293.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, OutBackOvershootsThenSettlesAndInBackDipsFirst)
{
    float highest = 0.0f;
    float lowest = 0.0f;
    // The ends are left out because they are exactly 0 and 1. The peak of OutBack must lie between
    // 5 and 15 percent past the end.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        highest = std::max(highest, EaseValue(Ease::OutBack, t));
        lowest = std::min(lowest, EaseValue(Ease::InBack, t));
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(highest, 1.15f);
    EXPECT_LT(lowest, -0.05f);
}

TEST(Ease, TheDefaultIsOutQuad)
{
    EXPECT_EQ(engine::k_DefaultEase, Ease::OutQuad);
}

}  // namespace
