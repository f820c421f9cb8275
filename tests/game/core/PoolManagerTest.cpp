// The pool manager: pools from the scene's groups, which object is handed out next, growth,
// giving back (at once, all, later), the error texts, and pooled objects that somebody
// else destroyed.
#include "game/core/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace Tallowgate {
namespace {

using engine::Ref;
using engine::SceneObject;

constexpr float k_Dt = 0.125f;  // exact in binary, so game time adds up without drift

// Each test gets its own world, with content from the core test folder. Managers come either from
// a scene template, as in "Pools", or from MakeManager with groups given in code.
class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Templates name their components by text, so the type must be registered before "Pools"
        // or "TwinPools" can be instantiated.
        engine::ComponentRegistry::Instance().Register<PoolManager>("PoolManager");
        m_World.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/core"));
    }

    // A manager made in code with these groups (set before it wakes, as the scene data is).
    PoolManager& MakeManager(std::vector<EntityGroup> groups)
    {
        SceneObject& host = m_World.CreateObject("Pools");
        // While its object is inactive the added component does not wake. The groups are therefore
        // in place when SetActive(true) wakes the manager and it builds its pools.
        host.SetActive(false);
        PoolManager& manager = host.AddComponent<PoolManager>();
        manager.SetEntityGroups(std::move(groups));
        host.SetActive(true);
        return manager;
    }

    // An empty parent means that the pooled objects are placed under the manager itself.
    [[nodiscard]] EntityGroup Group(const char* name, const char* templateName, int capacity,
                                    Ref<SceneObject> parent = {}) const
    {
        return EntityGroup{name, engine::TemplateRef{&m_World.GetContent().GetTemplate(templateName)},
                           capacity, parent};
    }

    // Each frame is 0.125 s of game time, so Tick(8) passes one second.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            m_World.Tick(k_Dt);
        }
    }

    engine::World m_World;
};

TEST_F(PoolManagerTest, MakesThePoolsOfTheScenesGroups)
{
    SceneObject& host = engine::Instantiate(m_World, "Pools");
    PoolManager* manager = host.GetComponent<PoolManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(PoolManager::Instance(), manager);
    ASSERT_TRUE(PoolManager::PoolExist("Money"));
    ASSERT_TRUE(PoolManager::PoolExist("RegularBullet"));
    // Pool names are matched with their case.
    EXPECT_FALSE(PoolManager::PoolExist("money"));

    const PoolManager::Pool& money = *manager->FindPool("Money");
    EXPECT_EQ(money.Count(), 10);
    EXPECT_EQ(money.CountUsedItems(), 0);
    for (const Ref<SceneObject>& coin : money.Items()) {
        ASSERT_TRUE(coin);
        EXPECT_FALSE(coin->ActiveSelf());
        EXPECT_EQ(coin->Parent(), &host);  // no parent given: under the manager
        EXPECT_NEAR(coin->GetTransform().Position().y, 0.5f, 1e-6f);
    }
    // With a parent, the template's local pose is kept relative to it.
    SceneObject* bullets = host.Find("Bullets");
    for (const Ref<SceneObject>& shot : manager->FindPool("RegularBullet")->Items()) {
        EXPECT_EQ(shot->Parent(), bullets);
        EXPECT_NEAR(shot->GetTransform().Position().x, 5.0f, 1e-6f);
        EXPECT_NEAR(shot->GetTransform().Position().z, 2.0f, 1e-6f);
    }
}

// The search for a free object starts behind the last one handed out and wraps at the end. With
// four coins the order is 1, 2, 3, 0, 1: coin 1 is free again after the second spawn, yet its turn
// comes only after 3 and 0.
TEST_F(PoolManagerTest, HandsOutTheNextFreeObjectAfterTheLastOne)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 4)});
    // A copy of the list, so the indexes below keep meaning the pool's original order.
    const std::vector<Ref<SceneObject>> coins = manager.FindPool("Money")->Items();

    SceneObject& first = manager.spawnObject("Money", glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(&first, coins[1].Get()) << "a new pool hands out its second entry first";
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_EQ(first.GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));

    SceneObject& second = manager.spawnObject("Money");
    EXPECT_EQ(&second, coins[2].Get());
    manager.releaseObject(first);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(&manager.spawnObject("Money"), coins[3].Get()) << "not the one just given back";
    EXPECT_EQ(&manager.spawnObject("Money"), coins[0].Get());
    EXPECT_EQ(&manager.spawnObject("Money"), coins[1].Get());
    EXPECT_EQ(manager.FindPool("Money")->CountUsedItems(), 4);
}

TEST_F(PoolManagerTest, GrowsOneObjectAtATimeWhenAllAreInUse)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 10)});
    for (int i = 0; i < 10; ++i) {
        (void)manager.spawnObject("Money");
    }
    // Taking the last free object does not grow the pool; the next request does, and by one.
    EXPECT_EQ(manager.FindPool("Money")->Count(), 10);
    SceneObject& eleventh = manager.spawnObject("Money");
    EXPECT_EQ(manager.FindPool("Money")->Count(), 11);
    EXPECT_EQ(manager.FindPool("Money")->CountUsedItems(), 11);
    EXPECT_TRUE(eleventh.ActiveSelf());
}

// A capacity of 0 and one of -2 both give an empty pool, which makes its first object on demand.
TEST_F(PoolManagerTest, PoolsWithoutCapacityGrowFromEmpty)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 0), Group("RegularBullet", "Shot", -2)});
    EXPECT_EQ(manager.FindPool("Money")->Count(), 0);
    EXPECT_EQ(manager.FindPool("RegularBullet")->Count(), 0);
    SceneObject& coin = manager.spawnObject("Money");
    SceneObject& shot = manager.spawnObject("RegularBullet");
    EXPECT_NE(&coin, &shot);
    EXPECT_EQ(manager.FindPool("Money")->Count(), 1);
    manager.releaseObject(coin);
    // With a single entry, the search after the last one wraps round to that same entry, so it is
    // reused instead of a second being made.
    EXPECT_EQ(&manager.spawnObject("Money"), &coin);
}

TEST_F(PoolManagerTest, SpawnPlacesAndTurnsTheObject)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 2)});
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    SceneObject& placed = manager.spawnObject("Money", glm::vec3(0.0f, 0.0f, 7.0f), turn);
    EXPECT_EQ(placed.GetTransform().Position(), glm::vec3(0.0f, 0.0f, 7.0f));
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(placed.GetTransform().Rotation(), turn), 1.0f, 1e-5f);

    // The static form works on the current manager. Without a position or rotation the object goes
    // to the origin, unturned.
    SceneObject& plain = PoolManager::SpawnObject("Money");
    EXPECT_EQ(plain.GetTransform().Position(), glm::vec3(0.0f));
    // w and -w describe the same unturned rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(plain.GetTransform().Rotation().w), 1.0f, 1e-5f);
}

TEST_F(PoolManagerTest, ReleaseAllGivesBackEveryObject)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 5)});
    for (int i = 0; i < 3; ++i) {
        (void)manager.spawnObject("Money");
    }
    manager.releaseAll("Money");
    manager.releaseAll("NoSuchPool");  // nothing to do
    EXPECT_EQ(manager.FindPool("Money")->CountUsedItems(), 0);
    for (const Ref<SceneObject>& coin : manager.FindPool("Money")->Items()) {
        EXPECT_FALSE(coin->ActiveSelf());
    }
}

TEST_F(PoolManagerTest, ReleasingTwiceOrAStrangerOnlyDeactivates)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 2)});
    SceneObject& coin = manager.spawnObject("Money");
    manager.releaseObject(coin);
    // Activated by hand, so that the second release has something visible to do although the pool
    // already counts the coin as free.
    coin.SetActive(true);
    manager.releaseObject(coin);
    EXPECT_FALSE(coin.ActiveSelf());
    EXPECT_EQ(manager.FindPool("Money")->CountUsedItems(), 0);

    SceneObject& stranger = m_World.CreateObject("Stranger");
    PoolManager::ReleaseObject(stranger);
    EXPECT_FALSE(stranger.ActiveSelf());
    // The stranger was switched off but not taken in, so the pool keeps its two coins.
    EXPECT_EQ(manager.FindPool("Money")->Count(), 2);
}

TEST_F(PoolManagerTest, AddingAKnownGroupChangesNothing)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 2)});
    // Differs in template and capacity from the group already there, so any effect of the call
    // would show in the counts.
    PoolManager::AddEntityGroup(Group("Money", "Shot", 7));
    EXPECT_EQ(manager.FindPool("Money")->Count(), 2);
    EXPECT_EQ(manager.EntityGroups().size(), 1u);

    PoolManager::AddEntityGroup(Group("IncendiaryBullet", "Shot", 3));
    ASSERT_TRUE(PoolManager::PoolExist("IncendiaryBullet"));
    EXPECT_EQ(manager.FindPool("IncendiaryBullet")->Count(), 3);
    EXPECT_EQ(manager.EntityGroups().back().Name, "IncendiaryBullet");
}

TEST_F(PoolManagerTest, UnknownAndDuplicatePoolsAreErrorsWithTheirTexts)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 2)});
    // The text of the error `action` ends with.
    const auto message = [](auto&& action) -> std::string {
        try {
            action();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { (void)manager.spawnObject("Gold", glm::vec3(0.0f)); }), "Pool for 'Gold' not created");
    EXPECT_EQ(message([&] { (void)PoolManager::SpawnObject("Gold"); }), "Pool for 'Gold' not created");
    // The group is built merely to get at the Coin template; its empty name and zero capacity are
    // not used.
    EXPECT_EQ(message([&] { manager.warmPool("Money", Group("", "Coin", 0).Template, 1, {}); }),
              "Pool for 'Money' has already been created");
    EXPECT_EQ(manager.FindPool("Money")->CountUsedItems(), 0) << "nothing was taken";
}

TEST_F(PoolManagerTest, TwoSceneGroupsOfOneNameAreAnError)
{
    // The pools are made as the manager wakes inside Instantiate, so the error comes out of that
    // call. Reaching the next statement means it was not raised, and ADD_FAILURE records that.
    try {
        (void)engine::Instantiate(m_World, "TwinPools");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Pool for 'Money' has already been created");
    }
}

TEST_F(PoolManagerTest, UnloadingAGroupDestroysItsObjects)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 3), Group("RegularBullet", "Shot", 2)});
    // Copied because the pool's own list goes with the pool; these references later show whether
    // the objects are gone.
    const std::vector<Ref<SceneObject>> coins = manager.FindPool("Money")->Items();
    (void)manager.spawnObject("Money");
    PoolManager::UnloadEntityGroup("Money");
    EXPECT_FALSE(PoolManager::PoolExist("Money"));
    ASSERT_EQ(manager.EntityGroups().size(), 1u);
    EXPECT_EQ(manager.EntityGroups()[0].Name, "RegularBullet");
    Tick();
    for (const Ref<SceneObject>& coin : coins) {
        EXPECT_FALSE(coin) << "destroyed at the end of the frame";
    }
    // Removes the pool but leaves its group listed, unlike UnloadEntityGroup, which removed both.
    manager.releasePool("RegularBullet");
    EXPECT_FALSE(PoolManager::PoolExist("RegularBullet"));
    EXPECT_EQ(manager.EntityGroups().size(), 1u) << "releasePool keeps the group";
}

TEST_F(PoolManagerTest, DelayedReleaseWaitsForGameTime)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 3)});
    SceneObject& now = manager.spawnObject("Money");
    // A delay of zero releases within the call, without waiting for a frame.
    PoolManager::ReleaseObject(now, 0.0f);
    EXPECT_FALSE(now.ActiveSelf());

    SceneObject& later = manager.spawnObject("Money");
    PoolManager::ReleaseObject(later, 0.5f);
    // The release is due at 0.5 s, and three frames reach only 0.375 s; the fourth lands exactly
    // on it.
    Tick(3);  // 0.375 s
    EXPECT_TRUE(later.ActiveSelf());
    Tick();   // 0.5 s
    EXPECT_FALSE(later.ActiveSelf());
    EXPECT_EQ(manager.FindPool("Money")->CountUsedItems(), 0);
}

// A delayed release belongs to one use of an object, not to the object. Here the coin is given
// back by hand after 0.125 s and taken again, and the release still due at 0.5 s must not pull it
// away from its new user.
TEST_F(PoolManagerTest, DelayedReleaseLeavesAnObjectHandedOutAgainAlone)
{
    // A single coin makes sure that the second spawn returns the same object.
    PoolManager& manager = MakeManager({Group("Money", "Coin", 1)});
    SceneObject& coin = manager.spawnObject("Money");
    PoolManager::ReleaseObject(coin, 0.5f);
    Tick();
    manager.releaseObject(coin);
    SceneObject& again = manager.spawnObject("Money");  // its new user
    ASSERT_EQ(&again, &coin);
    // One more second, well past the time the old release was due.
    Tick(8);
    EXPECT_TRUE(again.ActiveSelf());
    EXPECT_EQ(manager.FindPool("Money")->CountUsedItems(), 1);
}

TEST_F(PoolManagerTest, ObjectsDestroyedWithTheirNewParentAreReplaced)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 2)});
    SceneObject& level = m_World.CreateObject("Level");
    SceneObject& coin = manager.spawnObject("Money");
    // A Ref turns false once its object is destroyed, where a plain pointer or reference would
    // dangle.
    const Ref<SceneObject> lost = coin;
    // Moving the coin under the level ties its life to the level, although the pool still lists
    // it.
    coin.SetParent(&level);
    m_World.Destroy(level);  // the level is unloaded with the pickup on it
    Tick();
    ASSERT_FALSE(lost);

    manager.releaseAll("Money");  // skips the lost one
    EXPECT_EQ(manager.FindPool("Money")->CountUsedItems(), 0);
    // Four spawns go round the two entries twice, so the lost entry's turn is bound to come up.
    for (int i = 0; i < 4; ++i) {
        SceneObject& spawned = manager.spawnObject("Money");
        EXPECT_NE(Ref<SceneObject>(spawned), lost);
        manager.releaseObject(spawned);
    }
    EXPECT_EQ(manager.FindPool("Money")->Count(), 2) << "replaced in place, not grown";
    PoolManager::ReleaseObject(lost);  // harmless
}

TEST_F(PoolManagerTest, ObjectsDestroyedWithTheGroupsParentAreReplacedUnderTheManager)
{
    // Both coins stand under the shelf and die with it, leaving the group with a parent that no
    // longer exists. The replacements fall back to the manager's object, as if no parent had been
    // given.
    SceneObject& shelf = m_World.CreateObject("Shelf");
    PoolManager& manager = MakeManager({Group("Money", "Coin", 2, shelf)});
    m_World.Destroy(shelf);
    Tick();
    SceneObject& coin = manager.spawnObject("Money");
    EXPECT_EQ(coin.Parent(), &manager.GetObject());
    EXPECT_EQ(manager.FindPool("Money")->Count(), 2);
}

TEST_F(PoolManagerTest, LogsTheStatusAfterChangesWhenAsked)
{
    PoolManager& manager = MakeManager({Group("Money", "Coin", 3)});
    manager.logStatus = true;
    // Lets the status due from making the pool be logged before the capture begins, so it is not
    // counted below.
    Tick();
    engine::LogCapture capture;
    (void)manager.spawnObject("Money");
    // The first of these frames logs the spawn; the second has no change to report and must stay
    // silent.
    Tick();
    Tick();
    EXPECT_EQ(capture.Count("Pool 'Money': 1 in use of 3"), 1) << "logged once per change";
}

TEST_F(PoolManagerTest, ASecondManagerRemovesItself)
{
    PoolManager& first = MakeManager({Group("Money", "Coin", 1)});
    // The second manager only asks for its own destruction, so this reference stays usable until
    // the frame ends. After the Tick below it must not be touched.
    PoolManager& second = MakeManager({Group("Money", "Coin", 1)});
    EXPECT_TRUE(second.GetObject().IsDestroyRequested());
    EXPECT_EQ(PoolManager::Instance(), &first);
    Tick();
    EXPECT_EQ(PoolManager::Instance(), &first);
}

}  // namespace
}  // namespace Tallowgate
