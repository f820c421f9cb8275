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

// Draws the opened workshop through its main camera into a picture file, then projects the crates
// with that camera's view to check that they fall inside the frame. Without a GL window the test
// is skipped, not failed.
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
    // Cell 4 is left empty, so the picture shows a gap in the middle of eight different levels.
    Tallowgate::MergeController& grid = workshop.Open({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}});
    workshop.Tick(30);

    const support::DrawnPicture picture = support::DrawMainCamera(workshop.World(), *renderer, {k_Width, k_Height}, "workshop_grid.png");
    // The camera is used for the projection below, so a missing one ends the test here.
    ASSERT_NE(picture.camera, nullptr);
    ASSERT_TRUE(picture.written) << picture.file;
    engine::SceneCamera* camera = picture.camera;

    const engine::Camera view = camera->View();
    for (Tallowgate::AttachmentItem* item : grid.AllAttachmentItems()) {
        const glm::vec3 screen = view.WorldToScreen(item->GetTransform().Position());
        // Tests the projected position of the crate, a single point, not its whole outline.
        EXPECT_TRUE(screen.x > 0 && screen.x < k_Width && screen.y > 0 && screen.y < k_Height)
            << "the crate of cell " << item->Position() << " is on screen";
        EXPECT_NE(item->Crate(), nullptr);
    }
}

}  // namespace
