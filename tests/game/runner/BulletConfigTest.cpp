// The shared bullet configuration: the pools of the two kinds made on first use, the
// penetration handed to each bullet, and what happens without a pool manager or template.
#include "game/runner/BulletConfig.h"

#include "tests/game/runner/GunTestFixture.h"

namespace Tallowgate::test {
namespace {

using BulletConfigTest = GunTestFixture;

TEST_F(BulletConfigTest, MakesThePoolOfEachKindOnFirstUse)
{
    const struct {
        bool incendiary;
        std::string_view group;
        const char* templateName;
    } cases[] = {{false, BulletConfig::kRegularBulletGroupName, "TestBullet"},
                 {true, BulletConfig::kIncendiaryBulletGroupName, "TestFireBullet"}};
    // Both kinds run against the same pool manager, so the second pass also shows that making the
    // regular pool did not make the incendiary one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateName);
        config.IsIncendiary = c.incendiary;
        // Asked before the first spawn: neither the manager nor the configuration has made the
        // pool ahead of time.
        EXPECT_FALSE(pools->poolExist(c.group));
        Bullet* bullet = config.SpawnBullet({1, 2, 3});
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->GetObject().Name(), c.templateName);
        EXPECT_EQ(bullet->GetTransform().Position(), glm::vec3(1, 2, 3));
        EXPECT_TRUE(bullet->GetObject().ActiveSelf());
        EXPECT_TRUE(bullet->GetObject().CompareTag("Bullet"));
        const PoolManager::Pool* pool = pools->FindPool(c.group);
        ASSERT_NE(pool, nullptr);
        // The pool is filled to its capacity at once, with a single bullet of it handed out.
        EXPECT_EQ(pool->Count(), BulletConfig::k_PoolCapacity);
        EXPECT_EQ(pool->CountUsedItems(), 1);
    }
}

TEST_F(BulletConfigTest, EachBulletTakesThePenetrationOfTheMomentItIsTaken)
{
    config.IsPenetration = true;
    Bullet* first = config.SpawnBullet({});
    // The flag is changed between two spawns while the first bullet is still out. The first must
    // keep its penetration, so it cannot be reading the shared setting during flight.
    config.IsPenetration = false;
    Bullet* second = config.SpawnBullet({});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->IsPenetration());
    EXPECT_FALSE(second->IsPenetration());
}

TEST_F(BulletConfigTest, UsesAPoolTheScenesManagerAlreadyHas)
{
    BulletConfig bare;  // no templates: the scene's group serves
    // The regular group is deliberately filled from the other template, so the name checked below
    // proves that the bullet came from this pool.
    pools->warmPool(BulletConfig::kRegularBulletGroupName, Template("TestFireBullet"), 2, {});
    Bullet* bullet = bare.SpawnBullet({});
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetObject().Name(), "TestFireBullet");
}

TEST_F(BulletConfigTest, WithoutTemplateOrPoolManagerGivesNoBulletAndWarnsOnce)
{
    BulletConfig bare;
    EXPECT_EQ(bare.SpawnBullet({}), nullptr);
    // The second failure must give null again without adding a line to the log, as a gun would
    // otherwise repeat the warning with each shot.
    EXPECT_EQ(bare.SpawnBullet({}), nullptr);
    EXPECT_EQ(log.Count("BulletConfig: cannot fire 'RegularBullet' bullets: the bullet template is not set"), 1);

    // Destroy takes effect with the tick, so the manager is gone only after it.
    world.Destroy(pools->GetObject());
    Tick();
    // This copy has its templates, which leaves the missing manager as the only reason to fail and
    // gives the other message.
    BulletConfig templated = config;
    EXPECT_EQ(templated.SpawnBullet({}), nullptr);
    EXPECT_EQ(log.Count("BulletConfig: cannot fire 'RegularBullet' bullets: there is no pool manager"), 1);
}

TEST_F(BulletConfigTest, CopyIsARecordOfItsOwn)
{
    BulletConfig copy = config;
    copy.IsSplit = true;
    EXPECT_FALSE(config.IsSplit);
    // Whoever watches a record through its token must not take the copy for the original, so a
    // copy gets a token of its own.
    EXPECT_NE(copy.LifeToken().lock(), config.LifeToken().lock());
    // Assignment carries the settings over, so IsSplit goes back to false, but the token is not
    // taken from the source.
    copy = config;
    EXPECT_FALSE(copy.IsSplit);
    EXPECT_NE(copy.LifeToken().lock(), config.LifeToken().lock()) << "assignment keeps the record's own life";
}

}  // namespace
}  // namespace Tallowgate::test
