/*
 * Checks how a Singleton component finds, creates and replaces its one instance among a world's
 * objects. Each test builds its own world and reaches the instance through Registry::Instance(),
 * which caches its result. ForgetInstance() drops that cache, so the next call has to search.
 * Removed objects go at a tick, so the tests tick before asking a Ref whether its object is gone.
 */
#include "game/core/Singleton.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

class Registry final : public Singleton<Registry> {
public:
    // Stays 0 unless a test sets it, which tells a fresh instance from the copies numbered 1 and
    // 2.
    int value = 0;
};

TEST(Singleton, NoneFoundCreatesOneNamedAfterTheTypeThatSurvivesSceneChanges)
{
    engine::World world;
    Registry& made = Registry::Instance();
    EXPECT_EQ(made.GetObject().Name(), "Registry");
    EXPECT_EQ(made.GetObject().GetScene(), &world.PersistentScene());
    EXPECT_EQ(&Registry::Instance(), &made);
}

TEST(Singleton, OneFoundIsCachedAndRenamed)
{
    engine::World world;
    engine::SceneObject& holder = world.CreateObject("Holder");
    Registry& placed = holder.AddComponent<Registry>();
    Registry::ForgetInstance();  // found by looking, not by its own registration
    EXPECT_EQ(&Registry::Instance(), &placed);
    EXPECT_EQ(holder.Name(), "Registry");
}

TEST(Singleton, ANewcomerBesideALiveInstanceRemovesItself)
{
    engine::World world;
    Registry& first = world.CreateObject("first").AddComponent<Registry>();
    engine::Ref<engine::SceneObject> second = world.CreateObject("second");
    // The whole object goes, not just the component, and only by the next tick.
    second->AddComponent<Registry>();
    world.Tick(0.1f);
    EXPECT_FALSE(second);
    EXPECT_EQ(&Registry::Instance(), &first);
}

TEST(Singleton, SeveralFoundAreAllDestroyedAndReplacedByAFreshOne)
{
    engine::World world;
    engine::Ref<engine::SceneObject> a = world.CreateObject("a");
    a->AddComponent<Registry>().value = 1;
    Registry::ForgetInstance();  // the second one then registers too: two live copies
    engine::Ref<engine::SceneObject> b = world.CreateObject("b");
    b->AddComponent<Registry>().value = 2;
    // Forgotten a second time so that Instance() has to search and meets both copies.
    Registry::ForgetInstance();

    engine::LogCapture log;
    Registry& fresh = Registry::Instance();
    EXPECT_TRUE(log.Contains("Class Registry exists multiple times in violation of singleton pattern. Destroying all copies"));
    EXPECT_EQ(fresh.value, 0) << "a fresh, unconfigured instance";
    world.Tick(0.1f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(&Registry::Instance(), &fresh);
}

TEST(Singleton, AnInstanceMarkedForDestructionCountsAsAbsent)
{
    engine::World world;
    engine::SceneObject& old = world.CreateObject("old");
    old.AddComponent<Registry>();
    // Only marks the object: its component still exists until the tick, yet it must not make the
    // rebuilt one remove itself.
    world.Destroy(old);
    // Rebuilt in the same frame (the runner harness's reload): the new one must stay.
    engine::Ref<engine::SceneObject> rebuilt = world.CreateObject("rebuilt");
    Registry& fresh = rebuilt->AddComponent<Registry>();
    world.Tick(0.1f);
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(&Registry::Instance(), &fresh);
}

}  // namespace
