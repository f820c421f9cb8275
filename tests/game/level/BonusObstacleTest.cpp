// One bonus block: its number coming down by each bullet's damage and shown rounded up, its
// death (hidden, passable, its money dropped and collectable), the runner ending the run on a
// live block only, and its waiting money going back to the pool with it.
#include "game/level/BonusObstacle.h"

#include "tests/game/level/BonusTestWorld.h"

#include "game/core/Events.h"
#include "game/level/Money.h"
#include "game/runner/Inventory.h"

#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "support/EventCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using level_test::BonusTestWorld;
using Tallowgate::BonusObstacle;

// Distance of the block along the track; bullets and the runner are placed relative to it.
constexpr float k_BlockZ = 6.0f;

// Reset is what gives the block its number and money, so each test sets up its block through here.
// The template must carry a BonusObstacle on its root object.
BonusObstacle& PlaceBlock(BonusTestWorld& track, float value, float money)
{
    engine::SceneObject& object =
        engine::Instantiate(track.World(), "BonusObstacle", {0.0f, 0.0f, k_BlockZ}, glm::quat(1, 0, 0, 0));
    auto& block = *object.GetComponent<BonusObstacle>();
    block.Reset(value, money);
    return block;
}

// Reads the text the player sees rather than the stored number, which is how the rounding can be
// checked. It relies on the template's child names "Obstacle" and "Value".
std::string Shown(const BonusObstacle& block)
{
    return block.GetObject().Find("Obstacle")->Find("Value")->GetComponent<engine::TextLabel>()->GetText();
}

// Only the "Obstacle" child is switched off when a block dies. The root object stays, so the block
// can still be asked for its state and set up again.
bool Visible(const BonusObstacle& block)
{
    return block.GetObject().Find("Obstacle")->ActiveSelf();
}

TEST(BonusObstacleTest, BulletsTakeTheirDamageOffAndTheLabelShowsItRoundedUp)
{
    struct Case {
        float value;
        float damage;
        std::vector<std::string> shown;  // when set up, then after each hit
    };
    // In the first case 12.2 shows as 13, then 7.2 as 8 and 2.2 as 3, and the last hit would go to
    // -2.8 but stops at 0. The second case dies on exactly 0; in the third, 1.0 and 0.5 both show
    // as 1.
    const Case cases[] = {
        {12.2f, 5.0f, {"13", "8", "3", "0"}},
        {4.0f, 4.0f, {"4", "0"}},
        {1.5f, 0.5f, {"2", "1", "1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value) + ", damage " + std::to_string(c.damage));
        BonusTestWorld track;
        BonusObstacle& block = PlaceBlock(track, c.value, 10.0f);
        EXPECT_EQ(Shown(block), c.shown.front());
        for (std::size_t hit = 1; hit < c.shown.size(); ++hit) {
            EXPECT_FALSE(block.IsDestroyed()) << "before hit " << hit;
            track.Fire(0.0f, k_BlockZ - 1.5f, c.damage);
            track.Tick(10);
            // The label is compared only while the block stands, so the closing "0" of each list
            // merely stands for the hit that kills it.
            if (!block.IsDestroyed()) {
                EXPECT_EQ(Shown(block), c.shown[hit]) << "after hit " << hit;
            }
        }
        EXPECT_TRUE(block.IsDestroyed());
        EXPECT_EQ(block.Value(), 0.0f) << "never below 0";
    }
}

TEST(BonusObstacleTest, AShotDownBlockVanishesLetsBulletsThroughAndDropsItsMoneyForTheRunner)
{
    BonusTestWorld track;
    auto& wallet = track.World().CreateObject("Inventory").AddComponent<Tallowgate::Inventory>();
    // Later sums are taken relative to this, so the test does not depend on what the wallet starts
    // with.
    const int before = wallet.TmpMoney();
    BonusObstacle& block = PlaceBlock(track, 3.0f, 25.0f);
    Tallowgate::Money* money = block.WaitingMoney();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(track.MoneyOut(), 1);

    // Placed right on the waiting coin, so only the coin's waiting state can keep it from being
    // collected.
    engine::SceneObject& part = track.RunnerPart(money->GetTransform().Position());
    track.Tick(2);
    EXPECT_EQ(wallet.TmpMoney(), before) << "waiting inside the block, it cannot be collected";
    // Has to go before the block is shot down, or it could take the dropped coin in place of the
    // runner.
    track.World().Destroy(part);

    track.Fire(0.0f, k_BlockZ - 1.5f, 5.0f);
    track.Tick(10);
    ASSERT_TRUE(block.IsDestroyed());
    EXPECT_FALSE(Visible(block));
    EXPECT_FALSE(block.GetComponent<engine::Collider>()->Enabled());
    // Same start and same number of ticks as the shot that hit, so a bullet still active
    // afterwards must have passed the place where the block stood.
    Tallowgate::Bullet& late = track.Fire(0.0f, k_BlockZ - 1.5f, 5.0f);
    track.Tick(10);
    EXPECT_TRUE(late.IsActive()) << "a bullet flies on through the empty space";

    // The coin jumps down to the track; the runner running over it collects it.
    track.TickSeconds(1.0f);
    EXPECT_NEAR(money->GetTransform().Position().y, 0.0f, 1e-4f);
    track.PutRunner(0.0f, k_BlockZ);
    track.Tick(2);
    EXPECT_EQ(wallet.TmpMoney() - before, 25);
    EXPECT_EQ(track.MoneyOut(), 0) << "collected, it is back in its pool";
}

TEST(BonusObstacleTest, TheRunnerEndsTheRunOnALiveBlockOnlyAndOnceOnItsOwn)
{
    // Both passes place the runner alike and differ only in the shot, so the shot alone explains
    // the difference in the count.
    for (const bool shotDown : {false, true}) {
        SCOPED_TRACE(shotDown ? "shot down first" : "standing");
        BonusTestWorld track;
        support::EventCounter<Tallowgate::GameOverEvent> gameOvers;
        BonusObstacle& block = PlaceBlock(track, 2.0f, 5.0f);
        if (shotDown) {
            track.Fire(0.0f, k_BlockZ - 1.5f, 5.0f);
            track.Tick(10);
            ASSERT_TRUE(block.IsDestroyed());
        }
        // The runner's own collider and a carried gun touch it in the same step.
        track.PutRunner(0.0f, k_BlockZ - 0.6f);
        track.RunnerPart({0.3f, 1.2f, k_BlockZ - 0.4f});
        // Several steps, so a block that reported again while the contact lasts would be counted
        // more than once.
        track.Tick(3);
        EXPECT_EQ(gameOvers.Count(), shotDown ? 0 : 1);
    }
}

// A value of 0 makes the block dead from the start. Unlike a block that is shot down, it takes no
// pickup from the pool, so there is nothing to drop.
TEST(BonusObstacleTest, ABlockSetUpWithNoNumberIsNotThere)
{
    BonusTestWorld track;
    support::EventCounter<Tallowgate::GameOverEvent> gameOvers;
    BonusObstacle& block = PlaceBlock(track, 0.0f, 40.0f);
    EXPECT_TRUE(block.IsDestroyed());
    EXPECT_FALSE(Visible(block));
    EXPECT_FALSE(block.GetComponent<engine::Collider>()->Enabled());
    EXPECT_EQ(track.MoneyOut(), 0) << "no money taken, none dropped";
    track.PutRunner(0.0f, k_BlockZ);
    track.Tick(3);
    EXPECT_EQ(gameOvers.Count(), 0);

    // Set up again with a number, it stands and holds its money.
    block.Reset(6.0f, 15.0f);
    EXPECT_FALSE(block.IsDestroyed());
    EXPECT_TRUE(Visible(block));
    EXPECT_EQ(Shown(block), "6");
    EXPECT_EQ(track.MoneyOut(), 1);
    // Reset on a standing block must hand back the pickup it holds before taking another, or the
    // count would rise to 2.
    block.Reset(7.0f, 20.0f);
    EXPECT_EQ(track.MoneyOut(), 1) << "a block set up again gives its old pickup back";
}

TEST(BonusObstacleTest, WaitingMoneyGoesBackToThePoolWithTheBlockAndDroppedMoneyStays)
{
    BonusTestWorld track;
    BonusObstacle& standing = PlaceBlock(track, 5.0f, 10.0f);
    BonusObstacle& shot = PlaceBlock(track, 5.0f, 10.0f);
    // Setting the number to 0 kills the block just as a bullet does, so no shot is needed here.
    shot.SetValue(0.0f);
    ASSERT_TRUE(shot.IsDestroyed());
    // Dropped money still counts as out of the pool, so the dead block's coin and the waiting one
    // make 2.
    EXPECT_EQ(track.MoneyOut(), 2);
    // Only the standing block still owns its pickup, so destroying both returns one coin and
    // leaves one.
    track.World().Destroy(standing.GetObject());
    track.World().Destroy(shot.GetObject());
    track.Tick();
    EXPECT_EQ(track.MoneyOut(), 1) << "the dropped coin lies on the track until it is collected";
}

}  // namespace
