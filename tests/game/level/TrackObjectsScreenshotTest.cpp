// Everything that stands on the track, side by side as the runner meets it: a loss gate and
// a gain gate, a pair, a bullet-mode gate half shot open, an obstacle, a target, a coin, a
// belt, a clip and the finish line, drawn under a virtual display. The picture is kept in
// the build tree (track_objects.png) to look at.
#include "game/level/FunctionalGate.h"
#include "game/level/Gate.h"
#include "game/level/Money.h"
#include "game/level/Obstacle.h"
#include "tests/game/level/TrackTestWorld.h"

#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using level_test::Datas;
using level_test::TrackTestWorld;

constexpr int k_Width = 1280;
constexpr int k_Height = 720;

engine::Json Ground()
{
    return {{"name", "Track"},
            {"transform", {{"position", {0.0f, -0.05f, 8.0f}}}},
            {"components",
             {{{"type", "MeshRenderer"},
               {"m_Mesh", {{"Shape", "Box"}, {"Size", {26.0f, 0.1f, 24.0f}}}},
               {"m_Material", {{"Color", "#C8CDD4"}}}}}}};
}

TEST(TrackObjectsScreenshot, EveryKindStandsApartAndShowsItsValue)
{
    const support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
    if (!gl.window) {
        GTEST_SKIP() << gl.skipReason;
    }
    const auto renderer = engine::GlRenderer::Create();
    ASSERT_TRUE(renderer);

    TrackTestWorld track;
    engine::World& world = track.World();
    (void)engine::InstantiateNode(world, Ground(), nullptr, "track objects");
    track.PutRunner(0.0f, -30.0f);  // out of the picture
    // The near row: gates.
    auto& loss = track.Place<Tallowgate::Gate>("Gate", {-7.0f, 0, 4}, Datas({{"Type", "Damage"}, {"Value", "-3"}}));
    track.Place<Tallowgate::Gate>("Gate", {-4.4f, 0, 4}, Datas({{"Type", "FireRate"}, {"Value", "5"}}));
    track.Place<Tallowgate::Spawnable>("DoubleGates", {0.0f, 0, 4},
                                       Datas({{"Type_0", "Range"}, {"Value_0", "4"}, {"Type_1", "Damage"}, {"Value_1", "-2"}}));
    auto& split = track.Place<Tallowgate::FunctionalGate>("FunctionalGate", {4.4f, 0, 4},
                                                          Datas({{"Type", "Split"}, {"Value", "4"}}));
    track.Place<Tallowgate::FunctionalGate>("FunctionalGate", {7.0f, 0, 4}, Datas({{"Type", "Incendiary"}, {"Value", "3"}}));
    // The far row: what is shot, picked up or walked over.
    track.Place<Tallowgate::Obstacle>("Obstacle", {-6.5f, 0, 13}, Datas({{"Value", "10"}}));
    track.Place<Tallowgate::Obstacle>("Target", {-4.3f, 0, 13}, Datas({{"Value", "6"}}));
    track.Place<Tallowgate::Spawnable>("Conveyor", {-1.6f, 0, 11.5f});
    track.Place<Tallowgate::Spawnable>("ClipPlaceholder", {0.6f, 0, 13});
    track.Place<Tallowgate::Spawnable>("FinishLine", {4.6f, 0, 13.5f});
    engine::SceneObject& coin = track.Pools().spawnObject("Money", {2.0f, 0.0f, 13.0f});
    coin.GetComponent<Tallowgate::Money>()->SetValue(5.0f);
    // The bullet-mode gate half shot open, the loss gate hit once.
    track.Fire(4.4f, 2.0f);
    track.Fire(4.6f, 2.0f);
    track.Fire(-7.0f, 2.0f);
    track.TickSeconds(1.0f);
    EXPECT_EQ(split.Hits(), 2);
    EXPECT_FLOAT_EQ(loss.Value(), -2.0f);

    engine::SceneObject& eye = world.CreateObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 10.0f, -8.0f});
    eye.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(33.0f, 0.0f, 0.0f))));
    eye.AddComponent<engine::SceneCamera>().SetFieldOfView(50.0f);
    world.Tick(1.0f / 60.0f);

    const support::DrawnPicture picture = support::DrawMainCamera(world, *renderer, {k_Width, k_Height}, "track_objects.png");
    ASSERT_NE(picture.camera, nullptr);
    ASSERT_TRUE(picture.written) << picture.file;
    engine::SceneCamera* camera = picture.camera;

    // Every object stands inside the picture.
    const engine::Camera view = camera->View();
    for (const Tallowgate::Spawnable* placed : world.FindObjectsOfType<Tallowgate::Spawnable>()) {
        if (placed->GetObject().Parent() != nullptr && placed->GetObject().Parent()->GetComponent<Tallowgate::Spawnable>()) {
            continue;  // a gate of a pair
        }
        const glm::vec3 screen = view.WorldToScreen(placed->GetTransform().Position());
        EXPECT_TRUE(screen.x > 0 && screen.x < k_Width && screen.y > 0 && screen.y < k_Height) << placed->GetObject().Name();
    }
}

}  // namespace
