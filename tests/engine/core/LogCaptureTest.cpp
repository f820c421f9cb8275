/*
 * Checks that a LogCapture finds formatted lines logged after its construction, and none from
 * before it.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(LogCapture, SeesOnlyLinesLoggedWhileItLives)
{
    spdlog::info("before");
    engine::LogCapture capture;
    spdlog::warn("value {} out of range", 7);
    spdlog::info("value 8 fine");
    EXPECT_TRUE(capture.Contains("value 7 out of range"));
    EXPECT_EQ(capture.Count("value"), 2);
    EXPECT_FALSE(capture.Contains("before"));
}
