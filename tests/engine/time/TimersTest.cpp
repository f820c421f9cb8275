/*
 * Checks one-off delayed calls, which a World runs from Tick once enough game time has passed. A
 * call can be dropped by its id or by the loss of its owner.
 */
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

constexpr float k_Dt = 0.1f;

TEST(Timers, DelayedCallRunsOnceWhenItsGameTimeHasPassed)
{
    engine::World world;
    int calls = 0;
    float calledAt = 0.0f;
    world.GetTimers().After(0.25f, [&] {
        ++calls;
        calledAt = world.Time();
    });
    for (int i = 0; i < 10; ++i) {
        world.Tick(k_Dt);
    }
    EXPECT_EQ(calls, 1);
    // With steps of 0.1 s the clock shows 0.2 and then 0.3, so a delay of 0.25 s ends in the third
    // frame.
    EXPECT_NEAR(calledAt, 0.3f, 1e-5f);
}

TEST(Timers, CancelledOrOwnerlessCallsDoNotRun)
{
    engine::World world;
    int calls = 0;
    const auto id = world.GetTimers().After(0.1f, [&] { ++calls; });
    engine::SceneObject& owner = world.CreateObject("owner");
    world.GetTimers().After(0.15f, [&] { ++calls; }, owner.Id());  // due after the owner is freed
    EXPECT_TRUE(world.GetTimers().Cancel(id));
    world.Destroy(owner);
    world.Tick(k_Dt);
    world.Tick(k_Dt);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(world.GetTimers().Cancel(id));
}

TEST(Timers, ACallMadeByACallbackWaitsForALaterFrame)
{
    engine::World world;
    std::vector<std::uint64_t> frames;
    world.GetTimers().After(0.0f, [&] {
        frames.push_back(world.FrameCount());
        // A zero delay is due at once, yet this call must wait for frame 2. Otherwise a callback
        // that renews itself could keep one frame busy forever.
        world.GetTimers().After(0.0f, [&] { frames.push_back(world.FrameCount()); });
    });
    world.Tick(k_Dt);
    world.Tick(k_Dt);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
