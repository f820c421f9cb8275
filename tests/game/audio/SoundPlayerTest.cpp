/*
 * Drives the SoundPlayer of a world without a sound card: the tests that need sound open it with
 * OpenOffline, move time with World::Tick, ask for effects with Play and mix the result by hand
 * through Pull. PlayCount tells how many requests were let through, and the mixed samples tell
 * what was heard. The order of calls matters: Output() is null until the player is opened, and the
 * limits on repeated plays depend on the ticks between them.
 */
#include "game/audio/SoundPlayer.h"

#include "engine/audio/Mixer.h"
#include "engine/scene/World.h"
#include "game/audio/SoundBank.h"
#include "support/SignalLevels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Tallowgate::SoundEffect;
using Tallowgate::SoundPlayer;
using Tallowgate::SoundSettings;

constexpr int k_Rate = 48000;

// Needs an opened player, since Output() is null before that. The buffer holds one float per
// frame, which matches the 1 passed to Mix.
std::vector<float> Pull(SoundPlayer& player, int frames)
{
    std::vector<float> out(static_cast<std::size_t>(frames));
    player.Output()->Mix(out.data(), frames, 1);
    return out;
}

TEST(SoundPlayer, StaysSilentAndMakesNothingUntilItIsOpened)
{
    engine::World world;
    SoundPlayer& player = SoundPlayer::Of(world);
    for (int i = 0; i < 100; ++i) {
        player.Play(SoundEffect::Shot);
        world.Tick(1.0f / 60.0f);
    }
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Output(), nullptr);
    EXPECT_EQ(player.PlayCount(), 0u);
    EXPECT_EQ(&SoundPlayer::Of(world), &player);  // one per world
}

TEST(SoundPlayer, UnderTheDummyDriverOpensNoDeviceAndStaysSilent)
{
    // SDL picks its audio driver from this variable, so it has to be set before Open. It belongs
    // to the whole process, hence the unsetenv at the end.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    engine::World world;
    SoundPlayer& player = SoundPlayer::Of(world);
    player.Open({}, 1);
    EXPECT_FALSE(player.HasDevice());
    EXPECT_FALSE(player.IsOpen());
    player.Play(SoundEffect::Shot);
    EXPECT_EQ(player.PlayCount(), 0u);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundPlayer, StartsEachEffectOnceAFrameAndTheMoneyTickNoCloserThanItsGap)
{
    engine::World world;
    SoundPlayer& player = SoundPlayer::Of(world);
    player.OpenOffline({}, 1, k_Rate);
    world.Tick(1.0f / 60.0f);
    for (int gun = 0; gun < 5; ++gun) {
        player.Play(SoundEffect::Shot);
    }
    player.Play(SoundEffect::Hit);
    EXPECT_EQ(player.PlayCount(), 2u);  // five guns firing together are one shot
    (void)Pull(player, 256);
    EXPECT_EQ(player.Output()->VoicesOf(static_cast<int>(SoundEffect::Shot)), 1);
    world.Tick(1.0f / 60.0f);
    player.Play(SoundEffect::Shot);
    EXPECT_EQ(player.PlayCount(), 3u);

    // A label rolling for 0.4 s asks for a tick every frame; the gap lets through one in three.
    const std::uint64_t before = player.PlayCount();
    for (int frame = 0; frame < 24; ++frame) {
        world.Tick(1.0f / 60.0f);
        player.Play(SoundEffect::MoneyTick);
    }
    const float gap = Tallowgate::SoundBank::Play(SoundEffect::MoneyTick).MinGapSeconds;
    ASSERT_GT(gap, 1.0f / 60.0f);
    const auto ticks = player.PlayCount() - before;
    EXPECT_GE(ticks, 6u);
    // 24 frames of 1/60 s are 0.4 s. The + 1 allows for the play at the start of the span: a gap
    // of 0.06 s would fit 6 times, giving at most 7 ticks.
    EXPECT_LE(ticks, static_cast<std::uint64_t>(0.4f / gap) + 1);
}

// What a few seconds of shots and hits sound like from a player opened with `seed`.
std::vector<float> ShotsFrom(std::uint32_t seed)
{
    engine::World world;
    SoundPlayer& player = SoundPlayer::Of(world);
    player.OpenOffline({}, seed, k_Rate);
    std::vector<float> all;
    for (int frame = 0; frame < 30; ++frame) {
        world.Tick(1.0f / 60.0f);
        player.Play(SoundEffect::Shot);
        // One tick of 1/60 s is 48000 / 60 = 800 frames, so sound and world time advance together;
        // 30 ticks return 24000 samples.
        const std::vector<float> out = Pull(player, k_Rate / 60);
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

TEST(SoundPlayer, VariesThePitchOfEachPlayFromTheGamesSeed)
{
    // Compared sample by sample, so the same seed has to give exactly equal floats.
    EXPECT_EQ(ShotsFrom(7), ShotsFrom(7));
    EXPECT_NE(ShotsFrom(7), ShotsFrom(8));
}

TEST(SoundPlayer, TakesItsStartValuesFromTheSettingsUnlessASetterRanFirst)
{
    {
        engine::World world;
        SoundPlayer& player = SoundPlayer::Of(world);
        player.OpenOffline({0.3f, true}, 1, k_Rate);
        EXPECT_FLOAT_EQ(player.MasterVolume(), 0.3f);
        EXPECT_TRUE(player.Muted());
        EXPECT_FLOAT_EQ(player.Output()->MasterVolume(), 0.3f);
        EXPECT_TRUE(player.Output()->Muted());
    }
    engine::World world;
    SoundPlayer& player = SoundPlayer::Of(world);
    player.SetMuted(false);
    player.OpenOffline({0.3f, true}, 1, k_Rate);
    EXPECT_FALSE(player.Output()->Muted());        // the player's choice stands
    EXPECT_FLOAT_EQ(player.MasterVolume(), 0.3f);  // the file still gives the volume
    player.SetMasterVolume(0.6f);
    EXPECT_FLOAT_EQ(player.Output()->MasterVolume(), 0.6f);
    // A volume below the range is held at 0.
    player.SetMasterVolume(-2.0f);
    EXPECT_FLOAT_EQ(player.Output()->MasterVolume(), 0.0f);
}

TEST(SoundPlayer, MutedMixesSilenceAndUnmutedTheEffect)
{
    engine::World world;
    SoundPlayer& player = SoundPlayer::Of(world);
    player.OpenOffline({1.0f, true}, 1, k_Rate);
    world.Tick(1.0f / 60.0f);
    player.Play(SoundEffect::CrateBuy);
    EXPECT_EQ(support::MeasureLevels(Pull(player, 2048)).Peak, 0.0f);
    // No second Play follows: the sound measured below is the one started while muted, so muting
    // has to keep the voice and not drop it.
    player.SetMuted(false);
    (void)Pull(player, 256);  // the glide back up
    EXPECT_GT(support::MeasureLevels(Pull(player, 2048)).Rms, 0.01f);
}

}  // namespace
