// Targets: shot down they fall and drop money worth what they were placed with; run into,
// they fall without money and throw the runner back. One fall and one drop however many
// bullets arrive in the killing step.
#include "game/level/Target.h"

#include "game/level/Money.h"
#include "tests/game/level/TrackTestWorld.h"

#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using level_test::Datas;
using level_test::TrackTestWorld;
using Tallowgate::Money;
using Tallowgate::Target;

// Bullets in the first two tests start 1 unit in front of this z, so a few frames are enough to
// bring them to the target.
constexpr float k_TargetZ = 4.0f;

std::vector<Money*> MoneyOnTrack(engine::World& world)
{
    return world.FindObjectsOfType<Money>();  // pooled pickups waiting in the pool are inactive
}

TEST(TargetTest, ShotDownItFallsAndDropsItsPlacedValueInMoney)
{
    TrackTestWorld track;
    auto& target = track.Place<Target>("Target", {1.0f, 0, k_TargetZ}, Datas({{"Value", "6"}}));
    // The target's object is gone by the end of the test, so it is watched through a Ref that
    // reads null then; the plain reference must not be used after the fall.
    engine::Ref<engine::SceneObject> object = target.GetObject();
    // Two hits of 3 add up to the placed value of 6, so the second one kills. The value has been
    // shot down to 0 by the time the coin appears, which is why the drop has to use the placed 6.
    for (int i = 0; i < 2; ++i) {
        track.Fire(1.0f, k_TargetZ - 1.0f, 3.0f);
        track.Tick(10);
    }
    ASSERT_TRUE(target.IsDestroyed());
    ASSERT_EQ(track.MoneyOut(), 1);
    const std::vector<Money*> out = MoneyOnTrack(track.World());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->Value(), 6.0f) << "the value it was placed with, not the 0 it died at";
    EXPECT_TRUE(out[0]->IsActive());

    // Long enough for both the fall, which ends with the object destroyed, and the coin's jump
    // down to y 0.
    track.TickSeconds(0.6f);
    EXPECT_EQ(object.Get(), nullptr) << "gone once it has fallen";
    const glm::vec3 landed = out[0]->GetTransform().Position();
    EXPECT_NEAR(landed.y, 0.0f, 1e-4f) << "the coin jumped down onto the track";
    EXPECT_NEAR(landed.x, 1.0f, 1e-4f);
    EXPECT_NEAR(landed.z, k_TargetZ, 1e-4f);
}

TEST(TargetTest, SeveralBulletsInTheKillingStepMakeOneFallAndOneDrop)
{
    TrackTestWorld track;
    auto& target = track.Place<Target>("Target", {0, 0, k_TargetZ}, Datas({{"Value", "2"}}));
    // Each bullet's damage of 2 is enough to kill a target of value 2. They start side by side at
    // the same z, so all three arrive together and each could claim the kill.
    for (const float x : {-0.3f, 0.0f, 0.3f}) {
        track.Fire(x, k_TargetZ - 1.0f, 2.0f);
    }
    track.Tick(10);
    EXPECT_TRUE(target.IsDestroyed());
    EXPECT_EQ(track.MoneyOut(), 1);
    // Counts only the tweens bound to the target's object, so the coin's own movement does not add
    // to it; a second fall would make it 2.
    EXPECT_EQ(engine::TweenSystem::Of(track.World()).PlayingCount(engine::TweenTarget::Of(target.GetObject())), 1)
        << "one fall";
}

TEST(TargetTest, RunIntoItFallsWithoutMoneyAndThrowsTheRunnerBack)
{
    TrackTestWorld track;
    auto& target = track.Place<Target>("Target", {0, 0, 3.0f}, Datas({{"Value", "6"}}));
    engine::Ref<engine::SceneObject> object = target.GetObject();
    track.Run();
    bool thrown = false;
    // Stops on the first frame of the knock-back, so the checks below see the target just as it
    // begins to fall; 60 frames is the limit if the runner never gets there.
    for (int frame = 0; frame < 60 && !thrown; ++frame) {
        track.Tick();
        thrown = track.Runner().IsKnockedBack();
    }
    ASSERT_TRUE(thrown) << "the runner reached the target";
    EXPECT_TRUE(target.IsDestroyed());
    EXPECT_EQ(track.MoneyOut(), 0) << "no money for running into it";
    // Fired 1 unit in front of the target at z 3 without penetration, so a hit would end its
    // flight. Still active after 6 frames means the falling target let it through.
    Tallowgate::Bullet& bullet = track.Fire(0.0f, 2.0f, 10.0f);
    track.Tick(6);
    EXPECT_TRUE(bullet.IsActive()) << "bullets no longer hit it";
    track.TickSeconds(0.6f);
    EXPECT_EQ(object.Get(), nullptr);
}

}  // namespace
