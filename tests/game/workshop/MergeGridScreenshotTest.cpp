// The workshop as the player sees it with crates on the merge grid, drawn under a virtual
// display; the picture is kept in the build tree (workshop_grid.png) to look at.
#include "tests/game/workshop/MergeGridTestWorld.h"

#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScene.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int k_Width = 540;
constexpr int k_Height = 960;

TEST(MergeGridScreenshot, CratesOfSeveralLevelsLieInTheCellsOfThePlatform)
{
    const support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
    if (!gl.window) {
        GTEST_SKIP() << gl.skipReason;
    }
    const auto renderer = engine::GlRenderer::Create();
    ASSERT_TRUE(renderer);
    engine::LogCapture quiet;
    merge_test::MergeGridTestWorld workshop;
    Tallowgate::MergeController& grid = workshop.Open({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}});
    workshop.Tick(30);

    engine::RenderScene& scene = engine::RenderScene::Of(workshop.World());
    scene.SetViewport({k_Width, k_Height});
    engine::RenderList list;
    scene.Collect(list);
    engine::SceneCamera* camera = engine::SceneCamera::Main(workshop.World());
    ASSERT_NE(camera, nullptr);
    renderer->Render(list, camera->View(), engine::RenderEnvironment{});
    const std::filesystem::path out = std::filesystem::current_path() / "render_output" / "workshop_grid.png";
    std::filesystem::create_directories(out.parent_path());
    ASSERT_TRUE(engine::Screenshot::Capture(k_Width, k_Height, out)) << out;

    const engine::Camera view = camera->View();
    for (Tallowgate::AttachmentItem* item : grid.AllAttachmentItems()) {
        const glm::vec3 screen = view.WorldToScreen(item->GetTransform().Position());
        EXPECT_TRUE(screen.x > 0 && screen.x < k_Width && screen.y > 0 && screen.y < k_Height)
            << "the crate of cell " << item->Position() << " is on screen";
        EXPECT_NE(item->Crate(), nullptr);
    }
}

}  // namespace
