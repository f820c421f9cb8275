// The heaviest shooting scene as the player sees it: five guns side by side at fire rate 125
// with split and penetrating bullets, running at rows of obstacles, drawn from the run camera
// under a virtual display. The picture is kept in the build tree (run_view.png) to look at.
#include "game/runner/BulletConfig.h"
#include "game/runner/CameraManager.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"

#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "game/core/GameSession.h"
#include "game/core/GameTypes.h"
#include "game/data/DataManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The window, the drawn picture and the on-screen check of the guns share this size, so the
// projected pixel positions can be compared with it directly.
constexpr int k_Width = 540;
constexpr int k_Height = 960;
// Includes the main gun, so the line-up adds only four more.
constexpr int k_GunCount = 5;
constexpr int k_LastGunId = 8;
constexpr float k_FireRate = 125.0f;
// Run time after the start: 75 frames of 1/60 s make 1.25 s, in which the guns can fill the lanes
// with bullets.
constexpr int k_Frames = 75;
constexpr float k_Dt = 1.0f / 60.0f;

// Centred at y = 0.9 with a height of 1.8, so the box stands on y = 0. Mesh and trigger collider
// take the same size and have to be changed together.
engine::Json Obstacle(float x, float z)
{
    return {{"name", "Obstacle"},
            {"transform", {{"position", {x, 0.9f, z}}}},
            {"components",
             {{{"type", "MeshRenderer"},
               {"m_Mesh", {{"Shape", "RoundedBox"}, {"Size", {1.2f, 1.8f, 0.6f}}, {"Radius", 0.12f}}},
               {"m_Material", {{"Color", "#E8664A"}}}},
              {{"type", "BoxCollider"}, {"m_Size", {1.2f, 1.8f, 0.6f}}, {"m_IsTrigger", true}}}}};
}

// The slab is 0.1 thick and centred at y = -0.05, which puts its top at y = 0, where the obstacles
// stand. Centred at z = 40 and 100 long, it reaches from z = -10 to 90.
engine::Json Ground()
{
    return {{"name", "Track"},
            {"transform", {{"position", {0.0f, -0.05f, 40.0f}}}},
            {"components",
             {{{"type", "MeshRenderer"},
               {"m_Mesh", {{"Shape", "Box"}, {"Size", {6.0f, 0.1f, 100.0f}}}},
               {"m_Material", {{"Color", "#5E6B7D"}}}}}}};
}

TEST(RunViewScreenshot, FiveGunsTheirBulletsAndTheRunCameraAreVisible)
{
    // A machine that can't open the window skips the test instead of failing it. The window is
    // declared before the renderer, so it is destroyed after it.
    const support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
    if (!gl.window) {
        GTEST_SKIP() << gl.skipReason;
    }
    const auto renderer = engine::GlRenderer::Create();
    ASSERT_TRUE(renderer);

    engine::LogCapture quiet;
    Tallowgate::RegisterGameTypes();
    engine::World world;
    world.SetContent(std::make_shared<engine::Content>(Tallowgate::GameSession::DefaultAssetsFolder()));
    // These come before the runner and its guns: the data manager is handed to each gun as it is
    // made, and the camera manager is fetched through its instance later.
    for (const char* manager : {"PoolManager", "DataManager", "CameraRig"}) {
        (void)engine::Instantiate(world, manager);
    }
    auto* data = Tallowgate::DataManager::Instance();
    auto& runner = *engine::Instantiate(world, "Runner").GetComponent<Tallowgate::PlayerController>();
    runner.SetMaxXPosition(6.0f);
    runner.SetUpMainGun(Tallowgate::PlayerGun::Instantiate(*data, k_LastGunId)->GetObject());
    (void)engine::InstantiateNode(world, Ground(), nullptr, "run view");
    // Twelve rows of three make 36 obstacles, at x = -1.8, 0 and 1.8 and from z = 8 to z = 8 + 3 *
    // 11 = 41. The outer boxes end at 2.4, inside the track's half width of 3.
    for (int row = 0; row < 12; ++row) {
        for (int lane = -1; lane <= 1; ++lane) {
            (void)engine::InstantiateNode(world, Obstacle(1.8f * static_cast<float>(lane), 8.0f + 3.0f * static_cast<float>(row)),
                                          nullptr, "run view");
        }
    }
    for (int i = 0; i < 20; ++i) {
        world.Tick(k_Dt);  // the gun lands on the runner
    }
    runner.StartRun();
    std::vector<Tallowgate::PlayerGun*> lineUp;
    // Counting starts at 1 because the runner already holds the main gun.
    for (int i = 1; i < k_GunCount; ++i) {
        lineUp.push_back(Tallowgate::PlayerGun::Instantiate(*data, k_LastGunId));
    }
    runner.SetUpGuns(lineUp);
    runner.UpdateGunsPosition();
    runner.AddFireRate(k_FireRate);
    runner.BulletSplit();
    runner.BulletChangePenetration();
    runner.ContinueRun();
    Tallowgate::CameraManager::Instance()->FollowPlayer(false);
    for (int i = 0; i < k_Frames; ++i) {
        world.Tick(k_Dt);
    }

    const support::DrawnPicture picture = support::DrawMainCamera(world, *renderer, {k_Width, k_Height}, "run_view.png");
    ASSERT_NE(picture.camera, nullptr) << "the camera rig carries the main camera";
    ASSERT_TRUE(picture.written) << picture.file;
    engine::SceneCamera* camera = picture.camera;

    // Read after the draw above, since the count comes from the renderer that drew the picture.
    EXPECT_LT(renderer->DrawCalls(), 100u) << "instancing keeps a crowded run under 100 draw calls";


    // The five guns stand side by side in front of the camera.
    const engine::Camera view = camera->View();
    const std::vector<Tallowgate::PlayerGun*> guns = runner.PlayerGuns();
    EXPECT_EQ(guns.size(), static_cast<std::size_t>(k_GunCount));
    // Only each gun's origin is projected, so a model may reach past the edge of the picture and
    // still pass.
    for (const Tallowgate::PlayerGun* gun : guns) {
        const glm::vec3 screen = view.WorldToScreen(gun->GetTransform().Position());
        EXPECT_TRUE(screen.x > 0 && screen.x < k_Width && screen.y > 0 && screen.y < k_Height) << gun->GetObject().Name();
    }
    // The 36 obstacles and the track bring just 37 mesh renderers, so the bound is well above what
    // the set pieces alone supply.
    EXPECT_GT(picture.items, 60u) << "bullets in flight are drawn";
}

}  // namespace
