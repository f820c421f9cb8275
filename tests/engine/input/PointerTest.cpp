/*
 * Checks that events given to a pointer sit in a queue until a frame begins, and that each frame's
 * state then follows from them. The first test drives the pointer through World::Tick, as a
 * running game would; the others call BeginFrame on a bare Pointer and need no world. Each
 * expectation therefore reads the state left by the latest frame, so the order of inject, begin
 * and check matters. The last test covers the screen's size and safe area instead.
 */
#include "engine/input/Pointer.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

using engine::Pointer;
using engine::PointerEvent;

TEST(PointerTest, InjectedEventsWaitForTheNextFrame)
{
    engine::World world;
    Pointer& pointer = engine::PointerInput::Of(world)->GetPointer();
    pointer.Press({100.0f, 200.0f});
    EXPECT_FALSE(pointer.Held()) << "nothing changes before the input phase";

    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(pointer.Held());
    EXPECT_TRUE(pointer.PressedThisFrame());
    EXPECT_EQ(pointer.Position(), glm::vec2(100.0f, 200.0f));

    pointer.MoveTo({130.0f, 190.0f});
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(pointer.Held());
    EXPECT_FALSE(pointer.PressedThisFrame()) << "pressed lasts one frame";
    // Delta is the new position minus the last frame's: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(pointer.Delta(), glm::vec2(30.0f, -10.0f));
    EXPECT_EQ(pointer.PressPosition(), glm::vec2(100.0f, 200.0f));

    pointer.Release({130.0f, 190.0f});
    world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(pointer.Held());
    EXPECT_TRUE(pointer.ReleasedThisFrame());
    world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(pointer.ReleasedThisFrame());
    EXPECT_EQ(pointer.Delta(), glm::vec2(0.0f));

    // The last touch ended at (130, 190). Measured from there the delta would be (380, 310);
    // measured from the landing point it is 510 - 500 = 10.
    pointer.Press({500.0f, 500.0f});
    pointer.MoveTo({510.0f, 500.0f});
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(pointer.Delta(), glm::vec2(10.0f, 0.0f)) << "a new touch counts from where it landed";
}

TEST(PointerTest, PressAndReleaseInOneFrameBothShow)
{
    Pointer pointer;
    pointer.Tap({5.0f, 6.0f});
    pointer.BeginFrame();
    EXPECT_TRUE(pointer.PressedThisFrame());
    EXPECT_TRUE(pointer.ReleasedThisFrame());
    EXPECT_FALSE(pointer.Held());
    ASSERT_EQ(pointer.FrameEvents().size(), 2u);
    // The release event carries the point where its press began, so a handler of the release alone
    // can tell where the touch started.
    EXPECT_EQ(pointer.FrameEvents()[1].PressPosition, glm::vec2(5.0f, 6.0f));
}

TEST(PointerTest, StrayEventsKeepTheStateSound)
{
    struct Case {
        const char* name;
        std::vector<PointerEvent> events;
        bool held, pressed, released;
        // Counts the events left after filtering: a stray release is dropped, while a second press
        // stays in the list as a move.
        std::size_t frameEvents;
    };
    using K = PointerEvent::Kind;
    const Case cases[] = {
        {"release without a press is ignored", {{K::Up, {1, 1}}}, false, false, false, 0},
        {"second press while held is a move", {{K::Down, {1, 1}}, {K::Down, {9, 9}}}, true, true, false, 2},
        {"press, release, press again", {{K::Down, {1, 1}}, {K::Up, {1, 1}}, {K::Down, {2, 2}}}, true, true, true, 3},
    };
    for (const Case& c : cases) {
        Pointer pointer;
        pointer.Inject(c.events);
        pointer.BeginFrame();
        EXPECT_EQ(pointer.Held(), c.held) << c.name;
        EXPECT_EQ(pointer.PressedThisFrame(), c.pressed) << c.name;
        EXPECT_EQ(pointer.ReleasedThisFrame(), c.released) << c.name;
        EXPECT_EQ(pointer.FrameEvents().size(), c.frameEvents) << c.name;
    }
    Pointer pointer;
    const std::vector<PointerEvent> twoPresses{{K::Down, {1, 1}}, {K::Down, {9, 9}}};
    pointer.Inject(twoPresses);
    pointer.BeginFrame();
    EXPECT_EQ(pointer.PressPosition(), glm::vec2(1.0f)) << "the second press does not restart the press";
    EXPECT_EQ(pointer.Position(), glm::vec2(9.0f));
}

TEST(PointerTest, CaptureByUiLastsUntilTheFrameAfterTheRelease)
{
    Pointer pointer;
    pointer.Press({1.0f, 1.0f});
    pointer.BeginFrame();
    // Set after BeginFrame, once the press is part of the current frame.
    pointer.SetCapturedByUi(true);  // as the UI router does for a press on a button
    pointer.BeginFrame();
    EXPECT_TRUE(pointer.IsCapturedByUi()) << "held: still the UI's press";
    pointer.Release({1.0f, 1.0f});
    pointer.BeginFrame();
    EXPECT_TRUE(pointer.IsCapturedByUi()) << "the release frame still belongs to the UI";
    pointer.BeginFrame();
    EXPECT_FALSE(pointer.IsCapturedByUi());
}

TEST(ScreenTest, SafeAreaStaysInsideTheScreen)
{
    engine::Screen screen;
    screen.SetSize({1080, 2340});
    screen.SetSafeAreaInsets({0.0f, 90.0f, -5.0f, 60.0f});
    // Insets run left, top, right, bottom, so the bottom edge is 2340 - 60 = 2280 and the -5
    // leaves the right edge at 1080.
    EXPECT_EQ(screen.SafeArea(), (engine::ScreenRect{{0.0f, 90.0f}, {1080.0f, 2280.0f}})) << "negative insets count as 0";
    // 800 + 800 exceeds the width of 1080, so the plain right edge, 280, would lie left of 800.
    screen.SetSafeAreaInsets({800.0f, 0.0f, 800.0f, 0.0f});
    EXPECT_TRUE(screen.SafeArea().IsEmpty());
    EXPECT_GE(screen.SafeArea().Max.x, screen.SafeArea().Min.x);
    screen.SetSize({0, -3});
    EXPECT_EQ(screen.Size(), glm::ivec2(1)) << "a minimised window never gives a zero size";
}

}  // namespace
