// The built level's root: one registered per world, the first staying; the list of placed
// objects; the runner's steering limit from the definition.
#include "game/level/LevelManager.h"

#include "game/level/Spawnable.h"
#include "game/runner/PlayerController.h"

#include "engine/scene/Instantiate.h"
#include "tests/game/level/LevelTestWorld.h"

#include <gtest/gtest.h>

namespace {

using Tallowgate::LevelManager;

TEST(LevelManager, TheFirstLevelStaysRegisteredAndANewcomerRemovesItself)
{
    level_test::LevelTestWorld env;
    LevelManager& first = env.Host(nullptr);
    // Hosted while the first level is registered, so it asks for its own object's destruction
    // instead of taking over. No frame has run yet, so only the request can be checked here.
    LevelManager& second = env.Host(nullptr);
    EXPECT_EQ(LevelManager::Of(env.World()), &first);
    EXPECT_TRUE(second.GetObject().IsDestroyRequested());

    // The lookup is checked before any tick: a level whose destruction is pending must already be
    // skipped, or callers would get an object about to vanish.
    env.World().Destroy(first.GetObject());
    EXPECT_EQ(LevelManager::Of(env.World()), nullptr) << "a level being destroyed counts as gone";
    // The tick carries out the pending destructions, so the third level registers in a world
    // without the other two.
    env.Tick();
    LevelManager& third = env.Host(nullptr);
    EXPECT_EQ(LevelManager::Of(env.World()), &third);
}

TEST(LevelManager, ALevelServesOnlyItsOwnWorld)
{
    // Two worlds live side by side. With one registration shared by both, the level hosted in the
    // second world would find the first one's and remove itself.
    level_test::LevelTestWorld one;
    level_test::LevelTestWorld other;
    LevelManager& host = one.Host(nullptr);
    EXPECT_EQ(LevelManager::Of(other.World()), nullptr);
    LevelManager& own = other.Host(nullptr);
    EXPECT_FALSE(own.GetObject().IsDestroyRequested());
    EXPECT_EQ(LevelManager::Of(other.World()), &own);
    EXPECT_EQ(LevelManager::Of(one.World()), &host);
}

TEST(LevelManager, ADefinitionSetsTheRunnersSteeringLimitAndNoneLeavesIt)
{
    level_test::LevelTestWorld env;
    auto& runner = *engine::Instantiate(env.World(), "Runner").GetComponent<Tallowgate::PlayerController>();
    LevelManager& level = env.Host(nullptr);
    // Hosting without a definition leaves the runner's limit at its starting 0.
    EXPECT_FLOAT_EQ(runner.MaxXPosition(), 0.0f);

    auto definition = std::make_shared<Tallowgate::LevelDefinition>();
    definition->LevelWidth = 8.0f;
    // No tick runs between this call and the check, so the limit must reach the runner within the
    // call itself.
    level.SetLevelDefinition(definition);
    EXPECT_FLOAT_EQ(runner.MaxXPosition(), 2.8f);  // 0.35 x 8

    // Clearing the definition does not put the limit back to 0; the last one, 2.8, stays in force.
    level.SetLevelDefinition(nullptr);
    EXPECT_EQ(level.GetLevelDefinition(), nullptr);
    EXPECT_FLOAT_EQ(runner.MaxXPosition(), 2.8f);
}

// Counts the resets it is given.
class CountingSpawnable final : public Tallowgate::Spawnable {
public:
    void ResetSpawnable() override { ++Resets; }
    int Resets = 0;
};

TEST(LevelManager, ResetsEveryListedObjectThatIsStillAlive)
{
    level_test::LevelTestWorld env;
    LevelManager& level = env.Host(nullptr);
    auto& kept = env.World().CreateObject("Kept").AddComponent<CountingSpawnable>();
    auto& gone = env.World().CreateObject("Gone").AddComponent<CountingSpawnable>();
    level.AddSpawnable(kept);
    level.AddSpawnable(gone);
    // The object goes while it is still listed. After the tick the test no longer reads `gone`,
    // whose component went with the object; the list must not reach it either.
    env.World().Destroy(gone.GetObject());
    env.Tick();

    level.ResetSpawnables();
    EXPECT_EQ(kept.Resets, 1);
    ASSERT_EQ(level.ActiveSpawnables().size(), 1u);
    EXPECT_EQ(level.ActiveSpawnables().front(), &kept);
}

}  // namespace
