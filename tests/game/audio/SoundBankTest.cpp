#include "game/audio/SoundBank.h"

#include "engine/audio/Mixer.h"
#include "support/SignalLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Tallowgate::SoundBank;
using Tallowgate::SoundEffect;

constexpr int k_Rate = 48000;

struct EffectCase {
    SoundEffect effect;
    float minSeconds, maxSeconds;
};

// How long each effect may last: the ones that repeat fast stay short, the fanfare takes its time.
constexpr EffectCase k_Effects[] = {
    {SoundEffect::Shot, 0.04f, 0.12f},       {SoundEffect::Hit, 0.02f, 0.08f},
    {SoundEffect::GateGood, 0.15f, 0.45f},   {SoundEffect::GateBad, 0.15f, 0.45f},
    {SoundEffect::PickupGun, 0.15f, 0.4f},   {SoundEffect::PickupClip, 0.04f, 0.15f},
    {SoundEffect::MoneyTick, 0.015f, 0.05f}, {SoundEffect::CrateBuy, 0.1f, 0.35f},
    {SoundEffect::CrateMerge, 0.2f, 0.5f},   {SoundEffect::UnlockFanfare, 0.7f, 1.6f},
};

TEST(SoundBank, EveryEffectHasItsLengthAndAHealthyLevelWithoutClicks)
{
    const std::vector<engine::SoundClip> clips = SoundBank::RenderAll(k_Rate);
    ASSERT_EQ(clips.size(), Tallowgate::k_SoundEffectCount);
    ASSERT_EQ(std::size(k_Effects), Tallowgate::k_SoundEffectCount);
    for (const EffectCase& c : k_Effects) {
        const engine::SoundClip& clip = clips[static_cast<std::size_t>(c.effect)];
        SCOPED_TRACE(std::string(Tallowgate::NameOf(c.effect)));
        EXPECT_EQ(clip.SampleRate, k_Rate);
        EXPECT_GE(clip.Seconds(), c.minSeconds);
        EXPECT_LE(clip.Seconds(), c.maxSeconds);
        const support::SignalLevels levels = support::MeasureLevels(clip.Samples);
        EXPECT_TRUE(levels.AllFinite);
        EXPECT_GE(levels.Peak, 0.3f);  // heard over the others
        EXPECT_LE(levels.Peak, 1.0f);  // headroom left for the mix
        EXPECT_GE(levels.Rms, 0.06f);  // a body, not a lone spike
        EXPECT_LE(levels.Rms, 0.35f);
        // Starts and ends in silence: no click at either end.
        EXPECT_LT(std::abs(clip.Samples.front()), 0.02f);
        EXPECT_LT(std::abs(clip.Samples.back()), 0.02f);
    }
}

TEST(SoundBank, NoTwoEffectsSoundAlike)
{
    const std::vector<engine::SoundClip> clips = SoundBank::RenderAll(k_Rate);
    // Their correlation over their common length, against their energies: 1 means the same wave.
    auto likeness = [](const std::vector<float>& a, const std::vector<float>& b) {
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            ab += static_cast<double>(a[i]) * b[i];
            aa += static_cast<double>(a[i]) * a[i];
            bb += static_cast<double>(b[i]) * b[i];
        }
        return std::abs(ab) / std::sqrt(aa * bb);
    };
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            EXPECT_LT(likeness(clips[i].Samples, clips[j].Samples), 0.5)
                << Tallowgate::k_SoundEffectNames[i] << " and " << Tallowgate::k_SoundEffectNames[j];
        }
    }
}

TEST(SoundBank, TheSameEffectsEveryStartAtAnyRate)
{
    EXPECT_EQ(SoundBank::RenderAll(k_Rate)[0].Samples, SoundBank::RenderAll(k_Rate)[0].Samples);
    const std::vector<engine::SoundClip> at44 = SoundBank::RenderAll(44100);
    EXPECT_NEAR(at44[static_cast<std::size_t>(SoundEffect::UnlockFanfare)].Seconds(),
                SoundBank::RenderAll(k_Rate)[static_cast<std::size_t>(SoundEffect::UnlockFanfare)].Seconds(), 0.001f);
}

// Five guns at the top fire rate (a shot every 1 / (1 + 0.08 * 125) s each), every bullet
// hitting, money ticking: the mix stays under full scale, and stays a mix of shots instead
// of a wall of noise (the limiter does not have to hold it down hard all the time).
TEST(SoundBank, FiveGunsAtTheTopFireRateNeitherClipNorTurnToNoise)
{
    engine::MixerSettings settings;
    settings.SampleRate = k_Rate;
    engine::Mixer mixer(SoundBank::RenderAll(k_Rate), settings);
    constexpr int k_Frame = k_Rate / 60;
    const float interval = 1.0f / (1.0f + 0.08f * 125.0f);
    std::vector<float> out(static_cast<std::size_t>(k_Frame));
    std::vector<float> all;
    float sinceShot[5] = {0.0f, 0.013f, 0.027f, 0.041f, 0.055f};
    for (int frame = 0; frame < 60 * 3; ++frame) {
        for (float& since : sinceShot) {
            since += 1.0f / 60.0f;
            if (since >= interval) {
                since -= interval;
                for (const SoundEffect effect : {SoundEffect::Shot, SoundEffect::Hit}) {
                    const auto& play = SoundBank::Play(effect);
                    (void)mixer.Play(static_cast<int>(effect), play.Gain, 1.0f + play.PitchSpread * (frame % 3 - 1));
                }
            }
        }
        if (frame % 3 == 0) {
            (void)mixer.Play(static_cast<int>(SoundEffect::MoneyTick), SoundBank::Play(SoundEffect::MoneyTick).Gain);
        }
        mixer.Mix(out.data(), k_Frame, 1);
        all.insert(all.end(), out.begin(), out.end());
    }
    const support::SignalLevels levels = support::MeasureLevels(all);
    EXPECT_TRUE(levels.AllFinite);
    EXPECT_LE(levels.Peak, settings.Ceiling);
    EXPECT_GT(levels.Rms, 0.05f);
    // Peaks stand well above the average: separate shots, not a flat roar.
    EXPECT_GT(levels.Peak / levels.Rms, 2.5f);
}

}  // namespace
