#include "engine/audio/Synthesizer.h"
#include "support/SignalLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace {

using engine::Synthesizer;
using engine::ToneLayer;
using engine::Waveform;

constexpr int k_Rate = 48000;

// The frequency of a run of samples from its rising zero crossings.
float MeasuredHz(std::span<const float> samples)
{
    int rising = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        rising += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    }
    return static_cast<float>(rising) * k_Rate / static_cast<float>(samples.size());
}

TEST(Synthesizer, TheClipLastsUntilItsLastLayerEnds)
{
    const engine::SoundRecipe recipe{{
        {Waveform::Sine, 0.0f, 0.1f, 440.0f, 440.0f, 0.5f},
        {Waveform::Square, 0.05f, 0.15f, 220.0f, 220.0f, 0.5f},
    }};
    const engine::SoundClip clip = Synthesizer::Render(recipe, k_Rate);
    EXPECT_EQ(clip.SampleRate, k_Rate);
    EXPECT_EQ(clip.Samples.size(), static_cast<std::size_t>(0.2f * k_Rate));
    // The late layer sounds after the early one has ended.
    EXPECT_GT(support::MeasureLevels(std::span(clip.Samples).subspan(static_cast<std::size_t>(0.12f * k_Rate), 2400)).Peak,
              0.1f);
}

TEST(Synthesizer, EveryWaveStartsAndEndsInSilenceAndPeaksNearItsGain)
{
    for (const Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw, Waveform::Noise}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const engine::SoundRecipe recipe{{{wave, 0.0f, 0.2f, 1000.0f, 3000.0f, 0.6f, 0.01f, 1.0f}}};
        const engine::SoundClip clip = Synthesizer::Render(recipe, k_Rate);
        const support::SignalLevels levels = support::MeasureLevels(clip.Samples);
        EXPECT_TRUE(levels.AllFinite);
        EXPECT_LE(levels.Peak, 0.6f * 1.1f);
        EXPECT_GE(levels.Peak, wave == Waveform::Noise ? 0.05f : 0.4f);
        EXPECT_LT(std::abs(clip.Samples.front()), 0.01f);
        EXPECT_LT(std::abs(clip.Samples.back()), 0.01f);
    }
}

TEST(Synthesizer, APitchSweepMovesExponentiallyFromItsStartToItsEnd)
{
    const engine::SoundRecipe recipe{{{Waveform::Sine, 0.0f, 1.0f, 2000.0f, 200.0f, 0.5f, 0.001f, 0.05f}}};
    const engine::SoundClip clip = Synthesizer::Render(recipe, k_Rate);
    const std::span<const float> all(clip.Samples);
    // A twentieth of a second at the start, the middle and near the end (the envelope holds
    // until late with a decay curve this low, so the crossings are clean).
    const std::size_t window = k_Rate / 20;
    EXPECT_NEAR(MeasuredHz(all.subspan(0, window)), 2000.0f * std::pow(0.1f, 0.025f), 60.0f);
    EXPECT_NEAR(MeasuredHz(all.subspan(k_Rate / 2 - window / 2, window)), std::sqrt(2000.0f * 200.0f), 40.0f);
    EXPECT_NEAR(MeasuredHz(all.subspan(k_Rate * 8 / 10, window)), 2000.0f * std::pow(0.1f, 0.825f), 40.0f);
}

TEST(Synthesizer, NoiseIsTheSameForTheSameSeedAndDarkerForALowerCutoff)
{
    auto noise = [](float cutoff, std::uint32_t seed) {
        return Synthesizer::Render({{{Waveform::Noise, 0.0f, 0.2f, cutoff, cutoff, 0.8f, 0.001f, 0.2f}}}, k_Rate, seed)
            .Samples;
    };
    EXPECT_EQ(noise(4000.0f, 3), noise(4000.0f, 3));
    EXPECT_NE(noise(4000.0f, 3), noise(4000.0f, 4));
    // How much the signal moves from one sample to the next, against its level: a low-passed
    // noise changes slowly.
    auto roughness = [](const std::vector<float>& samples) {
        double moves = 0.0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            moves += std::abs(samples[i] - samples[i - 1]);
        }
        return moves / static_cast<double>(samples.size()) / support::MeasureLevels(samples).Rms;
    };
    EXPECT_LT(roughness(noise(300.0f, 3)) * 3.0, roughness(noise(12000.0f, 3)));
}

}  // namespace
