// Translation of SDL events into the frame's window events, without opening a window.
#include "engine/platform/WindowEvents.h"

#include "engine/input/Pointer.h"

#include <gtest/gtest.h>

namespace {

using Kind = engine::WindowPointerEvent::Kind;

// Motion and button events use different members of the SDL_Event union, so the position must go
// into the one that fits the type. Passing SDL_TOUCH_MOUSEID as which marks the event as SDL's
// mouse copy of a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Positions are fractions of the window, not pixels: 0.5 and 0.25 in a 540 x 960 window mean (270,
// 240).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event WindowEvent(Uint8 which)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// A nonzero repeat marks a key press generated by holding the key down.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class WindowEventsTest : public ::testing::Test {
protected:
    // Finger fractions are scaled by this size, so the expected pixels in the tests below depend
    // on it.
    WindowEventsTest() { m_Queue.SetSize({540, 960}); }

    // Compares everything gathered since the last BeginFrame, in order, so one extra event fails
    // too. The size assertion leaves only this helper, which keeps the loop in range; the calling
    // test carries on.
    void ExpectPointer(const std::vector<std::pair<Kind, glm::vec2>>& expected)
    {
        const auto& pointer = m_Queue.Events().Pointer;
        ASSERT_EQ(pointer.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(pointer[i].Type, expected[i].first) << "event " << i;
            EXPECT_EQ(pointer[i].Position, expected[i].second) << "event " << i;
        }
    }

    engine::WindowEventQueue m_Queue;
};

TEST_F(WindowEventsTest, LeftMouseButtonActsAsThePointer)
{
    m_Queue.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    m_Queue.Apply(Mouse(SDL_MOUSEMOTION, 15, 25));
    m_Queue.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT));  // not the finger
    m_Queue.Apply(Mouse(SDL_MOUSEBUTTONUP, 16, 26));
    ExpectPointer({{Kind::Down, {10, 20}}, {Kind::Move, {15, 25}}, {Kind::Up, {16, 26}}});
}

// Finger 7 steers from its press to its release: x goes from 0.5 * 540 = 270 to 0.6 * 540 = 324, y
// ends at 0.5 * 960 = 480. Finger 8 adds nothing, not even its release after finger 7 is up.
TEST_F(WindowEventsTest, OnlyTheFirstFingerSteersAndTouchMouseCopiesAreDropped)
{
    m_Queue.Apply(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    m_Queue.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    m_Queue.Apply(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));                    // a second finger
    m_Queue.Apply(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    m_Queue.Apply(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f));
    m_Queue.Apply(Finger(SDL_FINGERUP, 7, 0.6f, 0.5f));
    m_Queue.Apply(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    ExpectPointer({{Kind::Down, {270, 240}}, {Kind::Move, {324, 240}}, {Kind::Up, {324, 480}}});
    // Once the first finger is up, the next finger down takes over.
    m_Queue.BeginFrame();
    // The far corner maps to the full size, (540, 960), not to the last pixel inside it.
    m_Queue.Apply(Finger(SDL_FINGERDOWN, 9, 1.0f, 1.0f));
    ExpectPointer({{Kind::Down, {540, 960}}});
}

TEST_F(WindowEventsTest, QuitAndResizeLastOneFrame)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 600;
    resize.window.data2 = 800;
    m_Queue.Apply(quit);
    m_Queue.Apply(resize);
    EXPECT_TRUE(m_Queue.Events().Quit);
    EXPECT_TRUE(m_Queue.Events().Resized);
    EXPECT_EQ(m_Queue.Events().Size, glm::ivec2(600, 800));
    m_Queue.BeginFrame();
    EXPECT_FALSE(m_Queue.Events().Quit);
    EXPECT_FALSE(m_Queue.Events().Resized);
    EXPECT_EQ(m_Queue.Events().Size, glm::ivec2(600, 800)) << "the size stays known";
    // The same fractions now land at half of 600 x 800, so a resize also changes how fingers are
    // scaled.
    m_Queue.Apply(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    ExpectPointer({{Kind::Down, {300, 400}}});
}

// The reverse of the touch copies: SDL_MOUSE_TOUCHID marks a touch made from the mouse. Its
// position, 0.1 of each side, is the same (54, 96), so letting it through would double the press.
TEST_F(WindowEventsTest, TheMouseReportedAsATouchIsDroppedAndAFingerOffTheEdgeStaysOnIt)
{
    m_Queue.Apply(Mouse(SDL_MOUSEBUTTONDOWN, 54, 96));
    m_Queue.Apply(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // the same press again
    m_Queue.Apply(Finger(SDL_FINGERMOTION, 0, 0.2f, 0.1f, SDL_MOUSE_TOUCHID));
    m_Queue.Apply(Mouse(SDL_MOUSEBUTTONUP, 54, 96));
    ExpectPointer({{Kind::Down, {54, 96}}, {Kind::Up, {54, 96}}});

    m_Queue.BeginFrame();
    m_Queue.Apply(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    // 1.4 is held to 1 and -0.2 to 0, giving (540, 0). The release below is clamped the same way.
    m_Queue.Apply(Finger(SDL_FINGERMOTION, 3, 1.4f, -0.2f));
    m_Queue.Apply(Finger(SDL_FINGERUP, 3, 1.4f, -0.2f));
    ExpectPointer({{Kind::Down, {270, 480}}, {Kind::Move, {540, 0}}, {Kind::Up, {540, 0}}});
}

TEST_F(WindowEventsTest, ATouchDrivesTheGamesPointerOnceAsTheMouseDoes)
{
    // What SDL reports for one tap on a touch screen: the finger, then its mouse copies.
    const SDL_Event tap[] = {
        Finger(SDL_FINGERDOWN, 4, 0.25f, 0.5f),
        Mouse(SDL_MOUSEMOTION, 135, 480, SDL_TOUCH_MOUSEID),
        Mouse(SDL_MOUSEBUTTONDOWN, 135, 480, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERMOTION, 4, 0.5f, 0.5f),
        Mouse(SDL_MOUSEMOTION, 270, 480, SDL_TOUCH_MOUSEID),
    };
    for (const SDL_Event& e : tap) {
        m_Queue.Apply(e);
    }
    engine::Pointer pointer;
    for (const engine::WindowPointerEvent& e : m_Queue.Events().Pointer) {
        // The cast relies on both Kind enums giving the same values to the same kinds; a change to
        // one must be made in the other.
        pointer.Inject({static_cast<engine::PointerEvent::Kind>(e.Type), e.Position});
    }
    // The order differs from the window queue's: events are injected first, then BeginFrame makes
    // them this frame's state. The queue's own BeginFrame clears the last frame, so it comes
    // before Apply.
    pointer.BeginFrame();
    EXPECT_TRUE(pointer.PressedThisFrame());
    EXPECT_TRUE(pointer.Held());
    // The press stays where it began, 0.25 * 540 = 135, while the position follows the move to
    // 270.
    EXPECT_EQ(pointer.PressPosition(), glm::vec2(135, 480));
    EXPECT_EQ(pointer.Position(), glm::vec2(270, 480));
    EXPECT_EQ(pointer.FrameEvents().size(), 2u) << "one press and one move, no copies";

    m_Queue.BeginFrame();
    m_Queue.Apply(Finger(SDL_FINGERUP, 4, 0.5f, 0.5f));
    m_Queue.Apply(Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID));
    for (const engine::WindowPointerEvent& e : m_Queue.Events().Pointer) {
        pointer.Inject({static_cast<engine::PointerEvent::Kind>(e.Type), e.Position});
    }
    pointer.BeginFrame();
    EXPECT_TRUE(pointer.ReleasedThisFrame());
    EXPECT_FALSE(pointer.Held());
}

// Focus and visibility are tracked apart, and either one missing is enough to pause. Paused is a
// lasting state; PauseBegan and PauseEnded mark only the frame in which it changed.
TEST_F(WindowEventsTest, LosingFocusOrBeingMinimisedPausesUntilBothAreBack)
{
    struct Step {
        Uint8 Event;
        bool Paused;
        bool Began;
        bool Ended;
    };
    // The steps run on one queue and build on each other, so their order matters: the minimise in
    // the fifth row begins a pause because focus came back in the third.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, true, false, false},    // still away: no second pause
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, false, false}, // focused, but still minimised
        {SDL_WINDOWEVENT_RESTORED, false, false, true},
        {SDL_WINDOWEVENT_MINIMIZED, true, true, false},
        {SDL_WINDOWEVENT_RESTORED, false, false, true},
        {SDL_WINDOWEVENT_HIDDEN, true, true, false},
        {SDL_WINDOWEVENT_SHOWN, false, false, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, false, false}, // already playing
    };
    EXPECT_FALSE(m_Queue.Events().Paused()) << "a new window plays";
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        m_Queue.BeginFrame();
        m_Queue.Apply(WindowEvent(steps[i].Event));
        EXPECT_EQ(m_Queue.Events().Paused(), steps[i].Paused);
        EXPECT_EQ(m_Queue.Events().PauseBegan, steps[i].Began);
        EXPECT_EQ(m_Queue.Events().PauseEnded, steps[i].Ended);
    }
    // Away and back within one frame: the pause began (and its save happens) and ended.
    m_Queue.BeginFrame();
    // Paused reads false after this pair, so code that looked only at it would miss the pause; the
    // two flags still report it.
    m_Queue.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    m_Queue.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(m_Queue.Events().Paused());
    EXPECT_TRUE(m_Queue.Events().PauseBegan);
    EXPECT_TRUE(m_Queue.Events().PauseEnded);
}

// Both rounds expect the same pixels: the finger's 0.1 and 0.2 of 540 x 960 are the mouse's (54,
// 96) and (108, 192).
TEST_F(WindowEventsTest, APauseLetsGoOfTheHeldPointerAndIgnoresItUntilPlayResumes)
{
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "a finger" : "the mouse");
        m_Queue.BeginFrame();
        m_Queue.Apply(finger ? Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f) : Mouse(SDL_MOUSEBUTTONDOWN, 54, 96));
        m_Queue.Apply(finger ? Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f) : Mouse(SDL_MOUSEMOTION, 108, 192));
        m_Queue.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        m_Queue.Apply(Mouse(SDL_MOUSEMOTION, 300, 300));  // the mouse passing over the window
        m_Queue.Apply(Finger(SDL_FINGERMOTION, 2, 0.9f, 0.9f));
        m_Queue.Apply(Mouse(SDL_MOUSEBUTTONUP, 300, 300));
        // The Up comes from losing focus, at the last position before it. The later moves leave no
        // trace, and the real mouse release does not add a second Up.
        ExpectPointer({{Kind::Down, {54, 96}}, {Kind::Move, {108, 192}}, {Kind::Up, {108, 192}}});

        m_Queue.BeginFrame();
        m_Queue.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        // Finger 2 was never reported as lifted, yet finger 5 can press: the pause also forgets
        // which finger was steering.
        m_Queue.Apply(finger ? Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f) : Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
        ExpectPointer({{Kind::Down, {270, 480}}});
        // Lets go so that the next round starts with no pointer held; otherwise the mouse's press
        // would still be down when the finger arrives.
        m_Queue.Apply(finger ? Finger(SDL_FINGERUP, 5, 0.5f, 0.5f) : Mouse(SDL_MOUSEBUTTONUP, 270, 480));
    }
}

TEST_F(WindowEventsTest, F11AsksForFullScreenOncePerPress)
{
    m_Queue.Apply(Key(SDLK_F10));
    EXPECT_FALSE(m_Queue.Events().ToggleFullscreen);
    m_Queue.Apply(Key(SDLK_F11));
    EXPECT_TRUE(m_Queue.Events().ToggleFullscreen);
    m_Queue.BeginFrame();
    // BeginFrame has cleared the request, so a true here could come only from the repeat, and
    // holding the key would keep switching the window back and forth.
    m_Queue.Apply(Key(SDLK_F11, 1));  // the key held down repeats
    EXPECT_FALSE(m_Queue.Events().ToggleFullscreen);
}

}  // namespace
