// Translation of SDL events into the frame's window events, without opening a window.
#include "engine/platform/WindowEvents.h"

#include <gtest/gtest.h>

namespace {

using Kind = engine::WindowPointerEvent::Kind;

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

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class WindowEventsTest : public ::testing::Test {
protected:
    WindowEventsTest() { m_Queue.SetSize({540, 960}); }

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
    m_Queue.Apply(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    ExpectPointer({{Kind::Down, {300, 400}}});
}

}  // namespace
