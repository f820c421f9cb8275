/*
 * Checks the pure curve functions for jumps and punches at points worked out by hand. JumpArc
 * gives a height from 0 to 1, and PunchOffset gives a swing that starts and ends at 0.
 */
#include "engine/tween/TweenCurves.h"

#include <gtest/gtest.h>

namespace {

TEST(TweenCurves, JumpHopsLeaveAndMeetTheGround)
{
    EXPECT_EQ(engine::JumpArc(0.0f, 1), 0.0f);
    EXPECT_EQ(engine::JumpArc(1.0f, 1), 0.0f);
    EXPECT_FLOAT_EQ(engine::JumpArc(0.5f, 1), 1.0f);
    EXPECT_FLOAT_EQ(engine::JumpArc(0.25f, 2), 1.0f) << "first of two hops peaks at a quarter";
    EXPECT_NEAR(engine::JumpArc(0.5f, 2), 0.0f, 1e-6f) << "touches down between hops";
    // One hop follows a parabola, 4 * t * (1 - t), so at a quarter of the time it is 0.75 high.
    EXPECT_FLOAT_EQ(engine::JumpArc(0.25f, 1), 0.75f);
}

TEST(TweenCurves, PunchSwingsCountAtLeastTwo)
{
    // Even a first argument of zero gives two swings, so a punch has both a way out and a way
    // back.
    EXPECT_EQ(engine::PunchSwings(0.0f, 0.15f), 2);
    EXPECT_EQ(engine::PunchSwings(1.0f, 0.15f), 2);
    EXPECT_EQ(engine::PunchSwings(10.0f, 1.0f), 10);
}

TEST(TweenCurves, PunchGoesOutSwingsBackAndEndsAtZero)
{
    const int swings = 2;  // waypoints 0, +1, -e/2, 0 at thirds
    EXPECT_EQ(engine::PunchOffset(0.0f, swings, 1.0f), 0.0f);
    EXPECT_EQ(engine::PunchOffset(1.0f, swings, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(engine::PunchOffset(1.0f / 3.0f, swings, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(engine::PunchOffset(2.0f / 3.0f, swings, 1.0f), -0.5f);
    EXPECT_FLOAT_EQ(engine::PunchOffset(2.0f / 3.0f, swings, 0.0f), 0.0f) << "no elasticity: never past the start";
    // With zero elasticity the backward swings must stay at or above the start, here sampled at
    // 101 points.
    for (int i = 0; i <= 100; ++i) {
        EXPECT_GE(engine::PunchOffset(static_cast<float>(i) / 100.0f, 5, 0.0f), 0.0f);
    }
}

}  // namespace
