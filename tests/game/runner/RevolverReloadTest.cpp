// The revolver reload of the shipped revolver: cylinder swung out and body tipped while it
// waits, then 1.6 s to bring both home, with the callback at the end and not before.
#include "game/runner/RevolverReload.h"

#include "tests/game/runner/GunReloadFixture.h"

namespace {

TEST(RevolverReloadTest, WaitsSwungOutAndBringsCylinderAndBodyHomeInOnePointSixSeconds)
{
    runner_test::RunnerTestWorld env;
    runner_test::ShippedGun revolver(env, "Revolver");
    auto* reload = dynamic_cast<Tallowgate::RevolverReload*>(&revolver.status);
    ASSERT_NE(reload, nullptr);
    engine::SceneObject& cylinder = engine::detail::ResolvePath(&revolver.model, "Drum", "test");
    const glm::vec3 bodyHome = revolver.body.GetTransform().LocalPosition();
    const glm::vec3 cylinderHome = cylinder.GetTransform().LocalPosition();
    const glm::quat cylinderTurn = cylinder.GetTransform().LocalRotation();

    revolver.gun.InitializePrepare();
    EXPECT_NEAR(glm::distance(cylinder.GetTransform().Position(), revolver.PartPosition("CylinderUnload")), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(revolver.body.GetTransform().Position(), revolver.PartPosition("BodyUnload")), 0.0f,
                1e-4f);
    int done = 0;
    revolver.status.StartReloadAction([&done] { ++done; });
    env.TickSeconds(Tallowgate::RevolverReload::k_ReloadSeconds - 0.1f);
    EXPECT_EQ(done, 0);
    env.TickSeconds(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(glm::distance(revolver.body.GetTransform().LocalPosition(), bodyHome), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(cylinder.GetTransform().LocalPosition(), cylinderHome), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::angle(glm::inverse(cylinderTurn) * cylinder.GetTransform().LocalRotation()), 0.0f, 1e-3f)
        << "the cylinder lies along the barrel again";
}

}  // namespace
