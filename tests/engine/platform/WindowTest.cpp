// The real window under the test display: it opens where the player left it when that place
// is on a display, at its default size otherwise, and F11 takes it to full screen and back
// while the place to remember stays the window's.
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The 300 x 400 default differs from the 320 x 480 used in the stored placements, so a test can
// tell from the size alone which of the two the window took.
std::unique_ptr<engine::Window> Open(std::optional<engine::WindowPlacement> placement)
{
    engine::WindowSettings settings;
    settings.Width = 300;
    settings.Height = 400;
    settings.VSync = false;
    settings.Placement = placement;
    return engine::Window::Create(settings);
}

// Only queues the key press. Nothing changes until the window's next PumpEvents takes it from
// SDL's queue, so each press needs a pump after it.
void PressF11()
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so no window is created without a
        // display.
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (the test command runs the tests under xvfb-run)";
        }
    }
};

TEST_F(WindowTest, OpensAtAStoredPlaceOnADisplayAndAtItsDefaultSizeOtherwise)
{
    const std::unique_ptr<engine::Window> stored = Open(engine::WindowPlacement{{50, 60}, {320, 480}, false});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Size(), glm::ivec2(320, 480));
    EXPECT_EQ(stored->Placement().Position, glm::ivec2(50, 60));

    // Only x is out of reach here. The whole stored placement is dropped for it, size included,
    // although 320 x 480 would fit.
    const std::unique_ptr<engine::Window> offScreen = Open(engine::WindowPlacement{{90000, 60}, {320, 480}, false});
    ASSERT_TRUE(offScreen);
    EXPECT_EQ(offScreen->Size(), glm::ivec2(300, 400)) << "the default, not the stored size";
    EXPECT_NE(offScreen->Placement().Position.x, 90000);
}

TEST_F(WindowTest, F11TogglesFullScreenAndTheWindowedPlaceIsKept)
{
    const std::unique_ptr<engine::Window> window = Open(engine::WindowPlacement{{40, 30}, {320, 480}, false});
    ASSERT_TRUE(window);
    (void)window->PumpEvents();
    PressF11();
    // The same pump reports the toggle and carries it out, so IsFullscreen is already true on the
    // next line.
    EXPECT_TRUE(window->PumpEvents().ToggleFullscreen);
    EXPECT_TRUE(window->IsFullscreen());
    (void)window->PumpEvents();
    // Read while full screen and after one more pump, so events from the change must not have
    // overwritten the windowed size and position.
    engine::WindowPlacement placement = window->Placement();
    EXPECT_TRUE(placement.Fullscreen);
    EXPECT_EQ(placement.Size, glm::ivec2(320, 480)) << "the size to come back to, not the screen's";
    EXPECT_EQ(placement.Position, glm::ivec2(40, 30));

    PressF11();
    (void)window->PumpEvents();
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_FALSE(window->Placement().Fullscreen);
}

TEST_F(WindowTest, AStoredFullScreenOpensFullScreenAndRemembersTheWindowBeneath)
{
    const std::unique_ptr<engine::Window> window = Open(engine::WindowPlacement{{40, 30}, {320, 480}, true});
    ASSERT_TRUE(window);
    // No pump comes first: the window is already full screen when Create returns.
    EXPECT_TRUE(window->IsFullscreen());
    const engine::WindowPlacement placement = window->Placement();
    EXPECT_EQ(placement.Size, glm::ivec2(320, 480));
    EXPECT_EQ(placement.Position, glm::ivec2(40, 30));
}

}  // namespace
