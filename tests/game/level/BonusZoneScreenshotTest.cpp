// The end of a run as the bonus camera shows it, drawn under a virtual display: the last rows
// of numbered blocks in their band colours, then the prize platform with the next gun on it.
// The picture is kept in the build tree (bonus_zone.png) to look at.
#include "game/level/BonusZone.h"
#include "game/level/LevelPrizeZone.h"
#include "tests/game/level/BonusTestWorld.h"

#include "game/runner/CameraManager.h"

#include "engine/core/Math.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using level_test::BonusTestWorld;

// The phone's portrait screen.
constexpr int k_Width = 540;
constexpr int k_Height = 960;
constexpr int k_Rows = 4;
// Where the loader puts the prize: the zone's length and the track's end buffer past the zone.
constexpr float k_PrizeZ = 6.0f + 5.0f * k_Rows + 5.0f;
// Between the second and the third row.
constexpr float k_RunnerZ = 13.0f;
constexpr int k_NextGunId = 2;

engine::Json Ground()
{
    return {{"name", "Track"},
            {"transform", {{"position", {0.0f, -0.05f, k_PrizeZ / 2.0f}}}},
            {"components",
             {{{"type", "MeshRenderer"},
               {"m_Mesh", {{"Shape", "Box"}, {"Size", {5.0f, 0.1f, k_PrizeZ + 20.0f}}}},
               {"m_Material", {{"Color", "#C8CDD4"}}}}}}};
}

TEST(BonusZoneScreenshot, TheRowsAndThePrizeReadFromTheBonusCamera)
{
    const support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
    if (!gl.window) {
        GTEST_SKIP() << gl.skipReason;
    }
    const auto renderer = engine::GlRenderer::Create();
    ASSERT_TRUE(renderer);

    BonusTestWorld track;
    engine::World& world = track.World();
    (void)engine::InstantiateNode(world, Ground(), nullptr, "bonus zone");
    Tallowgate::BonusZone& zone = track.Zone({0.0f, 0.0f, 0.0f}, 5.0f, k_Rows);
    zone.UpdateObstacleValues(1, 0.0f);  // the runner has shot its way through the first rows
    zone.UpdateObstacleValues(2, 0.0f);
    engine::SceneObject& prize =
        engine::Instantiate(world, "LevelPrizeMarker", {0.0f, 0.0f, k_PrizeZ}, glm::quat(1, 0, 0, 0));
    auto& prizeZone = *prize.GetComponent<Tallowgate::LevelPrizeZone>();
    track.Tick();
    prizeZone.SetUpPrize(k_NextGunId);
    track.PutRunner(0.0f, k_RunnerZ);
    track.Tick();

    // The bonus view: behind and above the runner, looking down 20 degrees.
    const Tallowgate::CameraManager::Preset& view = Tallowgate::CameraManager::k_BonusView;
    engine::SceneObject& eye = world.CreateObject("Camera");
    eye.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, k_RunnerZ) + view.FollowOffset + view.CameraSpaceOffset);
    eye.GetTransform().SetRotation(engine::EulerToQuat(view.Euler));
    eye.AddComponent<engine::SceneCamera>().SetFieldOfView(60.0f);
    world.Tick(1.0f / 60.0f);

    const support::DrawnPicture picture = support::DrawMainCamera(world, *renderer, {k_Width, k_Height}, "bonus_zone.png");
    ASSERT_NE(picture.camera, nullptr);
    ASSERT_TRUE(picture.written) << picture.file;
    engine::SceneCamera* camera = picture.camera;

    // The next row and the prize on its platform stand inside the picture.
    ASSERT_NE(prizeZone.Prize(), nullptr);
    EXPECT_EQ(prizeZone.Prize()->Name(), "Uzi_Preview");
    const engine::Camera eyeView = camera->View();
    for (const glm::vec3& at : {zone.Obstacles().at(6)->GetTransform().Position(),
                                prizeZone.Prize()->GetTransform().Position()}) {
        const glm::vec3 screen = eyeView.WorldToScreen(at);
        EXPECT_TRUE(screen.x > 0 && screen.x < k_Width && screen.y > 0 && screen.y < k_Height)
            << at.z << " shows at " << screen.x << ", " << screen.y;
    }
}

}  // namespace
