// Bullets: how long they fly for their range, penetrating and stopping at targets, and the
// single end of each flight however many targets report a hit.
#include "game/runner/Bullet.h"

#include "tests/game/runner/GunTestFixture.h"

namespace Tallowgate::test {
namespace {

class BulletTest : public GunTestFixture {
protected:
    // A bullet from the pool at `position` with `range`, flying along `direction`.
    Bullet& Fire(const glm::vec3& position, float range, const glm::vec3& direction = {0, 0, 1})
    {
        Bullet* bullet = config.SpawnBullet(position);
        EXPECT_NE(bullet, nullptr);
        bullet->SetSpeed(20);
        bullet->SetMaxDistance(range);
        bullet->Fire(direction);
        return *bullet;
    }

    // Frames until `bullet` ends its flight (a limit of `limit` frames).
    int FramesAlive(const Bullet& bullet, int limit = 1000)
    {
        int frames = 0;
        while (bullet.IsActive() && frames < limit) {
            Tick();
            ++frames;
        }
        return frames;
    }
};

TEST_F(BulletTest, FliesItsRangeAlongTheTrackThenGoesBackToItsPool)
{
    // At speed 20 a frame of 1/64 s covers 0.3125; the bullet ends once it is past its range.
    const struct {
        float range;
        glm::vec3 direction;
        int frames;
    } cases[] = {
        {6, {0, 0, 1}, 20},
        {12, {0, 0, 1}, 39},
        {40, {0, 0, 1}, 129},  // about 2 s
        {40, {1, 0, 6}, 130},  // a split bullet: only its z counts, so it flies 1.4 % farther
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << ", x " << c.direction.x);
        Bullet& bullet = Fire({0, 1, 3}, c.range, c.direction);
        EXPECT_EQ(BulletsInUse(BulletConfig::kRegularBulletGroupName), 1);
        EXPECT_EQ(FramesAlive(bullet), c.frames);
        EXPECT_FALSE(bullet.GetObject().ActiveSelf());
        EXPECT_EQ(BulletsInUse(BulletConfig::kRegularBulletGroupName), 0);
    }
}

TEST_F(BulletTest, MovesStraightAtItsSpeedEachFrame)
{
    Bullet& bullet = Fire({1, 1, 0}, 40, {0, 0, 2});
    EXPECT_EQ(bullet.FlyDirect(), glm::vec3(0, 0, 1)) << "the direction is normalised";
    Tick(32);
    EXPECT_EQ(bullet.GetTransform().Position(), glm::vec3(1, 1, 10));
    Bullet& still = Fire({0, 0, 0}, 40, {0, 0, 0.000001f});
    EXPECT_EQ(still.FlyDirect(), glm::vec3(0.0f)) << "too short to have a heading";
}

TEST_F(BulletTest, PenetratingBulletHitsEveryTargetOnItsPathOthersStopAtTheFirst)
{
    const struct {
        bool penetration;
        std::vector<int> hits;  // of the three targets, near to far
    } cases[] = {{false, {1, 0, 0}}, {true, {1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.penetration ? "penetrating" : "regular");
        const float x = c.penetration ? 10.0f : -10.0f;  // rows apart
        std::vector<HitCounter*> targets;
        for (const float z : {4.0f, 8.0f, 12.0f}) {
            targets.push_back(&MakeTarget({x, 0, z}));
        }
        config.IsPenetration = c.penetration;
        Bullet& bullet = Fire({x, 0, 0}, 20);
        config.IsPenetration = false;
        const int frames = FramesAlive(bullet);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            EXPECT_EQ(targets[i]->Hits, c.hits[i]) << "target " << i;
        }
        EXPECT_EQ(frames, c.penetration ? 65 : 12) << "penetrating: its whole range";
    }
}

TEST_F(BulletTest, TwoTriggersInOneStepTakeOneHitUnlessItPenetrates)
{
    for (const bool penetration : {false, true}) {
        SCOPED_TRACE(penetration ? "penetrating" : "regular");
        const float x = penetration ? 10.0f : -10.0f;
        HitCounter& first = MakeTarget({x, 0, 2}, {2, 2, 1});
        HitCounter& second = MakeTarget({x, 0, 2.2f}, {2, 2, 1});  // overlapping the first
        config.IsPenetration = penetration;
        Bullet& bullet = Fire({x, 0, 0}, 20);
        config.IsPenetration = false;
        Tick(6);  // into both in the same step
        EXPECT_EQ(first.Hits + second.Hits, penetration ? 2 : 1);
        EXPECT_EQ(first.DamageTaken + second.DamageTaken, penetration ? 2.0f : 1.0f);
        EXPECT_EQ(bullet.IsActive(), penetration);
        bullet.Destory();
    }
}

TEST_F(BulletTest, FlightEndsOnceAndANewUserKeepsTheObject)
{
    // One bullet in the pool, so the next shot reuses the same object.
    pools->warmPool(BulletConfig::kRegularBulletGroupName, Template("TestBullet"), 1, {});
    Bullet& bullet = Fire({0, 0, 0}, 20);
    bullet.HitTarget();
    EXPECT_FALSE(bullet.IsActive());
    EXPECT_EQ(BulletsInUse(BulletConfig::kRegularBulletGroupName), 0);
    bullet.HitTarget();  // a late second hit of the ended flight
    bullet.Destory();
    EXPECT_EQ(BulletsInUse(BulletConfig::kRegularBulletGroupName), 0);

    Bullet& again = Fire({0, 0, 0}, 20);
    ASSERT_EQ(&again, &bullet) << "the pool hands out the same object";
    EXPECT_EQ(BulletsInUse(BulletConfig::kRegularBulletGroupName), 1);
    EXPECT_EQ(pools->FindPool(BulletConfig::kRegularBulletGroupName)->Count(), 1);

    // The pool takes it back behind the bullet's back (the level ends): the flight is over,
    // and a release arriving afterwards leaves the pool alone.
    pools->releaseAll(BulletConfig::kRegularBulletGroupName);
    EXPECT_FALSE(again.IsActive());
    Bullet& third = Fire({0, 0, 0}, 20);
    EXPECT_EQ(&third, &bullet);
    EXPECT_TRUE(third.IsActive());
    EXPECT_EQ(BulletsInUse(BulletConfig::kRegularBulletGroupName), 1);
}

TEST_F(BulletTest, BulletHitTwiceIsHandedOutToOneGunOnly)
{
    pools->warmPool(BulletConfig::kRegularBulletGroupName, Template("TestBullet"), 2, {});
    Bullet& bullet = Fire({0, 0, 0}, 20);
    bullet.HitTarget();
    bullet.HitTarget();  // a second target reports the same hit
    Bullet& first = Fire({0, 0, 0}, 20);
    Bullet& second = Fire({0, 0, 0}, 20);
    EXPECT_NE(&first, &second) << "one object for two guns";
    EXPECT_EQ(BulletsInUse(BulletConfig::kRegularBulletGroupName), 2);
    EXPECT_EQ(pools->FindPool(BulletConfig::kRegularBulletGroupName)->Count(), 2);
}

}  // namespace
}  // namespace Tallowgate::test
