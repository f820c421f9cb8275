/*
 * Sends tones, silence and values that are not finite through a limiter one sample at a time, and
 * judges it by the samples that come back and by the gain it holds.
 */
#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int k_Rate = 48000;

// At 48000 samples a second one period of 440 Hz is about 109 samples, so even the shortest run
// here covers 44 periods.
float Tone(int i, float amplitude)
{
    return amplitude * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) / k_Rate);
}

TEST(Limiter, LeavesASignalBelowTheCeilingUntouched)
{
    engine::Limiter limiter(0.9f, 0.2f, k_Rate);
    for (int i = 0; i < k_Rate / 10; ++i) {
        ASSERT_FLOAT_EQ(limiter.Process(Tone(i, 0.85f)), Tone(i, 0.85f)) << "sample " << i;
    }
}

TEST(Limiter, KeepsALoudSignalUnderTheCeilingAndLetsGoAfterward)
{
    engine::Limiter limiter(0.9f, 0.2f, k_Rate);
    float loudestOut = 0.0f;
    for (int i = 0; i < k_Rate / 2; ++i) {
        loudestOut = std::max(loudestOut, std::abs(limiter.Process(Tone(i, 6.0f))));
    }
    EXPECT_LE(loudestOut, 0.9f);
    EXPECT_GT(loudestOut, 0.85f);  // turned down to the ceiling, not to a whisper
    // A peak of 6.0 has to be multiplied by 0.9 / 6 = 0.15 to meet the ceiling.
    EXPECT_NEAR(limiter.Gain(), 0.9f / 6.0f, 0.01f);
    // Two seconds of quiet (ten release times) later the gain is back.
    for (int i = 0; i < 2 * k_Rate; ++i) {
        (void)limiter.Process(0.0f);
    }
    EXPECT_GT(limiter.Gain(), 0.999f);
}

TEST(Limiter, TurnsASampleThatIsNotANumberIntoSilenceAndCarriesOn)
{
    engine::Limiter limiter(0.9f, 0.2f, k_Rate);
    EXPECT_EQ(limiter.Process(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(limiter.Process(std::numeric_limits<float>::infinity()), 0.0f);
    // Unchanged output shows that the infinity before it did not pull the gain down.
    EXPECT_FLOAT_EQ(limiter.Process(0.5f), 0.5f);
}

}  // namespace
