// The slide reload of the shipped pistol: pulled back while it waits, then 1.4 s to snap home,
// with the callback at the end and not before.
#include "game/runner/PistolReload.h"

#include "tests/game/runner/GunReloadFixture.h"

namespace {

TEST(PistolReloadTest, WaitsPulledBackAndSnapsHomeInOnePointFourSeconds)
{
    runner_test::RunnerTestWorld env;
    runner_test::ShippedGun pistol(env, "Pistol");
    auto* reload = dynamic_cast<Tallowgate::PistolReload*>(&pistol.status);
    ASSERT_NE(reload, nullptr);
    const glm::vec3 home = pistol.body.GetTransform().LocalPosition();

    pistol.gun.InitializePrepare();  // the copy waiting in the zone
    EXPECT_NEAR(glm::distance(pistol.body.GetTransform().Position(), pistol.PartPosition("ReloadStart")), 0.0f, 1e-4f);
    int done = 0;
    pistol.status.StartReloadAction([&done] { ++done; });
    env.TickSeconds(Tallowgate::PistolReload::k_ReloadSeconds - 0.1f);
    EXPECT_EQ(done, 0);
    env.TickSeconds(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(glm::distance(pistol.body.GetTransform().LocalPosition(), home), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::angle(pistol.body.GetTransform().LocalRotation()), 0.0f, 1e-3f);

    pistol.gun.SetMagazineLoaded(false);
    pistol.gun.SetMagazineLoaded(true);  // the player's pose at once
    EXPECT_NEAR(glm::distance(pistol.body.GetTransform().LocalPosition(), home), 0.0f, 1e-4f);
}

}  // namespace
