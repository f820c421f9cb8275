// Obstacles on a track: the number coming down by each bullet's damage, the label rounded
// up, one death however many bullets arrive in the killing step, no reaction after it, and
// the fall of a block that is shot down.
#include "game/level/Obstacle.h"

#include "tests/game/level/TrackTestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using level_test::Datas;
using level_test::TrackTestWorld;
using Tallowgate::Obstacle;

constexpr float k_ObstacleZ = 4.0f;

std::string Shown(const Obstacle& obstacle)
{
    return obstacle.GetObject().Find("Value")->GetComponent<engine::TextLabel>()->GetText();
}

// An obstacle that counts its deaths.
class CountingObstacle final : public Obstacle {
public:
    int Deaths = 0;
    void OnDead() override
    {
        ++Deaths;
        Obstacle::OnDead();
    }
};

TEST(ObstacleTest, BulletsTakeTheirDamageOffAndTheLabelShowsItRoundedUp)
{
    struct Case {
        const char* value;
        float damage;
        std::vector<std::string> shown;  // at placing, then after each hit
    };
    const Case cases[] = {
        {"10", 4.0f, {"10", "6", "2", "0"}},
        {"2.5", 1.0f, {"3", "2", "1", "0"}},
        {"2.1", 0.5f, {"3", "2", "2", "1", "1", "0"}},
        {"3", 3.0f, {"3", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("value ") + c.value + ", damage " + std::to_string(c.damage));
        TrackTestWorld track;
        auto& obstacle = track.Place<Obstacle>("Obstacle", {0, 0, k_ObstacleZ}, Datas({{"Value", c.value}}));
        EXPECT_EQ(Shown(obstacle), c.shown.front());
        for (std::size_t hit = 1; hit < c.shown.size(); ++hit) {
            EXPECT_FALSE(obstacle.IsDestroyed()) << "before hit " << hit;
            track.Fire(0.0f, k_ObstacleZ - 1.0f, c.damage);
            track.Tick(10);
            EXPECT_EQ(Shown(obstacle), c.shown[hit]) << "after hit " << hit;
        }
        EXPECT_TRUE(obstacle.IsDestroyed());
        EXPECT_EQ(obstacle.Value(), 0.0f) << "never below 0";
    }
}

// Shot down, a block shows 0, lets later bullets through and the runner by, and falls over as a
// target does (a quarter turn forward over half a second), but drops no money; then it is gone.
TEST(ObstacleTest, AShotDownBlockFallsOverWithoutMoneyAndIsGone)
{
    TrackTestWorld track;
    auto& obstacle = track.Place<Obstacle>("Obstacle", {0, 0, k_ObstacleZ}, Datas({{"Value", "1"}}));
    engine::Ref<engine::SceneObject> object = obstacle.GetObject();
    EXPECT_NEAR(obstacle.GetTransform().Up().y, 1.0f, 1e-4f) << "it stands before it is shot";
    track.Fire(0.0f, k_ObstacleZ - 1.0f, 5.0f);
    track.Tick(10);
    ASSERT_TRUE(obstacle.IsDestroyed());
    Tallowgate::Bullet& late = track.Fire(0.0f, k_ObstacleZ - 1.0f, 5.0f);
    track.Tick(5);
    EXPECT_TRUE(late.IsActive()) << "it flies on through the falling block";
    EXPECT_EQ(Shown(obstacle), "0");
    const float tilting = obstacle.GetTransform().Up().y;
    EXPECT_LT(tilting, 0.99f) << "it is falling";
    EXPECT_GT(tilting, 0.05f) << "it falls over time, not at once";
    EXPECT_GT(obstacle.GetTransform().Up().z, 0.0f) << "its top tips forward, away from the runner, as a target's does";
    EXPECT_EQ(track.MoneyOut(), 0) << "a plain block drops no money";

    track.TickSeconds(0.6f);
    EXPECT_EQ(object.Get(), nullptr) << "gone once it has fallen";
    EXPECT_TRUE(track.World().FindObjectsOfType<Obstacle>().empty());
    EXPECT_EQ(track.MoneyOut(), 0);
}

TEST(ObstacleTest, APenetratingBulletLowersTheValueAndFliesOn)
{
    for (const bool penetrating : {false, true}) {
        SCOPED_TRACE(penetrating ? "penetrating" : "regular");
        TrackTestWorld track;
        auto& obstacle = track.Place<Obstacle>("Obstacle", {0, 0, k_ObstacleZ}, Datas({{"Value", "10"}}));
        Tallowgate::Bullet& bullet = track.Fire(0.0f, k_ObstacleZ - 1.0f, 3.0f, penetrating);
        track.Tick(10);
        EXPECT_FLOAT_EQ(obstacle.Value(), 7.0f);
        EXPECT_EQ(bullet.IsActive(), penetrating);
    }
}

TEST(ObstacleTest, SeveralBulletsInTheKillingStepKillItOnce)
{
    TrackTestWorld track;
    engine::SceneObject& object = track.World().CreateObject("Counted");
    object.GetTransform().SetPosition({0.0f, 0.0f, k_ObstacleZ});
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({1.2f, 2.0f, 0.8f});
    auto& obstacle = object.AddComponent<CountingObstacle>();
    obstacle.SetStoredDatas(Datas({{"Value", "2"}}));
    for (const float x : {-0.3f, 0.0f, 0.3f}) {
        track.Fire(x, k_ObstacleZ - 1.0f, 1.0f);  // side by side: all three arrive in one step
    }
    track.Tick(10);
    EXPECT_TRUE(obstacle.IsDestroyed());
    EXPECT_EQ(obstacle.Deaths, 1);
}

}  // namespace
