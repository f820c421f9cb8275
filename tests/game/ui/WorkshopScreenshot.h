// Drawing a screen of the game's UI under a virtual display at the phone's 540 x 960 and
// keeping the picture in the build tree (render_output/<name>.png) to look at.
#pragma once

#include "tests/game/ui/ResultScreenTestWorld.h"

#include "engine/input/PointerInput.h"
#include "engine/platform/FrameDrawer.h"
#include "engine/platform/Screenshot.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace screenshot_test {

inline constexpr int k_Width = 540;
inline constexpr int k_Height = 960;

// The window, the drawer and the world with the shipped sprites; `ok` is false (and the test
// skipped) where no display can be opened.
struct Screen {
    support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
    std::unique_ptr<engine::FrameDrawer> drawer;
    result_test::ResultScreenTestWorld run;

    [[nodiscard]] bool Open()
    {
        if (!gl.window) {
            return false;
        }
        drawer = engine::FrameDrawer::Create();
        engine::PointerInput::Of(run.World())->GetScreen().SetSize({k_Width, k_Height});
        drawer->LoadEnvironment(run.World());
        run.LoadSprites();
        return drawer != nullptr;
    }
    // Draws the frame, writes it under `name` and returns it.
    [[nodiscard]] std::optional<engine::Image> Take(const std::string& name)
    {
        drawer->Draw(run.World(), {k_Width, k_Height});
        const std::filesystem::path out = std::filesystem::current_path() / "render_output" / (name + ".png");
        std::filesystem::create_directories(out.parent_path());
        std::optional<engine::Image> image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
        if (image) {
            EXPECT_TRUE(engine::Screenshot::WritePng(*image, out)) << out;
        }
        return image;
    }
};

// The colour at a point given as fractions of the screen.
inline glm::ivec3 Rgb(const engine::Image& image, float x, float y)
{
    return glm::ivec3(glm::ivec4(image.At(static_cast<int>(x * k_Width), static_cast<int>(y * k_Height))));
}

inline std::string Describe(const glm::ivec3& c)
{
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

}  // namespace screenshot_test
