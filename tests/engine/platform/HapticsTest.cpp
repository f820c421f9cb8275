// Haptics without a device (the test machine has none): the once-a-frame rule and the pulse
// count still hold, per world.
#include "engine/platform/Haptics.h"

#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

TEST(Haptics, PulsesAtMostOncePerFrameOfItsWorld)
{
    engine::World world;
    auto& haptics = world.Services().Get<engine::Haptics>();
    haptics.Initialize();
    EXPECT_TRUE(haptics.Pulse()) << "the first pulse of the very first frame counts";
    EXPECT_FALSE(haptics.Pulse()) << "a second one in the same frame is dropped";
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(haptics.Pulse());
    EXPECT_FALSE(haptics.Pulse());
    EXPECT_EQ(haptics.PulseCount(), 2u);
}

TEST(Haptics, TwoWorldsKeepTheirOwnFramesAndCounts)
{
    engine::World game;
    engine::World preview;
    auto& inGame = game.Services().Get<engine::Haptics>();
    auto& inPreview = preview.Services().Get<engine::Haptics>();
    ASSERT_NE(&inGame, &inPreview);
    for (int frame = 0; frame < 3; ++frame) {
        game.Tick(1.0f / 60.0f);
        EXPECT_TRUE(inGame.Pulse());
    }
    // The preview is still on its frame 0: the game's pulses neither count for it nor block it.
    EXPECT_EQ(inPreview.PulseCount(), 0u);
    EXPECT_TRUE(inPreview.Pulse());
    EXPECT_EQ(inGame.PulseCount(), 3u);
    EXPECT_EQ(inPreview.PulseCount(), 1u);
}

TEST(Haptics, WhileThePlayerHasThemOffNoPulseCounts)
{
    engine::World world;
    auto& haptics = world.Services().Get<engine::Haptics>();
    haptics.Initialize();
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.Pulse());
    world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(haptics.Pulse());
    EXPECT_EQ(haptics.PulseCount(), 0u);
    haptics.SetEnabled(true);
    EXPECT_TRUE(haptics.Pulse()) << "switched on again, the same frame pulses";
    EXPECT_EQ(haptics.PulseCount(), 1u);
}

}  // namespace
