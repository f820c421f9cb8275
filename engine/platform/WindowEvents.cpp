// SDL event translation. SDL also reports touches as mouse events; those copies are
// dropped so that one finger gives one pointer.
#include "engine/platform/WindowEvents.h"

namespace engine {

void WindowEventQueue::BeginFrame()
{
    m_Events.Quit = false;
    m_Events.Resized = false;
    m_Events.Pointer.clear();
}

void WindowEventQueue::Apply(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        m_Events.Quit = true;
        break;
    case SDL_WINDOWEVENT:
        ApplyWindow(event.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
        ApplyMouseButton(event.button, WindowPointerEvent::Kind::Down);
        break;
    case SDL_MOUSEBUTTONUP:
        ApplyMouseButton(event.button, WindowPointerEvent::Kind::Up);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            Push(WindowPointerEvent::Kind::Move, {event.motion.x, event.motion.y});
        }
        break;
    case SDL_FINGERDOWN:
        ApplyFinger(event.tfinger, WindowPointerEvent::Kind::Down);
        break;
    case SDL_FINGERUP:
        ApplyFinger(event.tfinger, WindowPointerEvent::Kind::Up);
        break;
    case SDL_FINGERMOTION:
        ApplyFinger(event.tfinger, WindowPointerEvent::Kind::Move);
        break;
    default:
        break;
    }
}

void WindowEventQueue::ApplyWindow(const SDL_WindowEvent& event)
{
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.event == SDL_WINDOWEVENT_RESIZED) {
        m_Events.Resized = true;
        m_Events.Size = {event.data1, event.data2};
    }
}

void WindowEventQueue::ApplyMouseButton(const SDL_MouseButtonEvent& event, WindowPointerEvent::Kind kind)
{
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) {
        return;
    }
    Push(kind, {event.x, event.y});
}

void WindowEventQueue::ApplyFinger(const SDL_TouchFingerEvent& event, WindowPointerEvent::Kind kind)
{
    if (kind == WindowPointerEvent::Kind::Down && !m_Finger) {
        m_Finger = event.fingerId;
    }
    if (!m_Finger || *m_Finger != event.fingerId) {
        return;  // only the first finger steers
    }
    if (kind == WindowPointerEvent::Kind::Up) {
        m_Finger.reset();
    }
    // Finger positions come normalised to the window.
    Push(kind, glm::vec2(event.x, event.y) * glm::vec2(m_Events.Size));
}

void WindowEventQueue::Push(WindowPointerEvent::Kind kind, glm::vec2 position)
{
    m_Events.Pointer.push_back({kind, position});
}

}  // namespace engine
