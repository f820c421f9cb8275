// The level's registration for its placed objects: one per world, the first staying.
#include "game/level/LevelHost.h"

#include "tests/game/level/LevelTestWorld.h"

#include <gtest/gtest.h>

namespace {

using Tallowgate::LevelHost;

// Asks a world which level host its objects should use, while hosts are added and destroyed. The
// first host takes the place and a later one requests its own destruction; destroying the
// registered host frees the place at once, before the next tick. Each world keeps its own
// registration.
TEST(LevelHost, TheFirstLevelStaysRegisteredAndANewcomerRemovesItself)
{
    level_test::LevelTestWorld env;
    LevelHost& first = env.Host(nullptr);
    LevelHost& second = env.Host(nullptr);
    EXPECT_EQ(LevelHost::Registered(env.World()), &first);
    EXPECT_TRUE(second.GetObject().IsDestroyRequested());

    env.World().Destroy(first.GetObject());
    EXPECT_EQ(LevelHost::Registered(env.World()), nullptr) << "a level being destroyed counts as gone";
    env.Tick();
    LevelHost& third = env.Host(nullptr);
    EXPECT_EQ(LevelHost::Registered(env.World()), &third);
}

TEST(LevelHost, ALevelServesOnlyItsOwnWorld)
{
    // Both worlds are alive together: a registration shared between them would make the second
    // host remove itself.
    level_test::LevelTestWorld one;
    level_test::LevelTestWorld other;
    LevelHost& host = one.Host(nullptr);
    EXPECT_EQ(LevelHost::Registered(other.World()), nullptr);
    LevelHost& own = other.Host(nullptr);
    EXPECT_FALSE(own.GetObject().IsDestroyRequested());
    EXPECT_EQ(LevelHost::Registered(other.World()), &own);
    EXPECT_EQ(LevelHost::Registered(one.World()), &host);
}

}  // namespace
