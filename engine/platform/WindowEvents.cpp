// SDL event translation. SDL also reports touches as mouse events (and, where asked to, the
// mouse as touches); those copies are dropped so that one finger gives one pointer.
#include "engine/platform/WindowEvents.h"

namespace engine {

void WindowEventQueue::BeginFrame()
{
    m_Events.Quit = false;
    m_Events.Resized = false;
    m_Events.ToggleFullscreen = false;
    m_Events.PauseBegan = false;
    m_Events.PauseEnded = false;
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
    case SDL_KEYDOWN:
        ApplyKey(event.key);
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
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        m_Events.Resized = true;
        m_Events.Size = {event.data1, event.data2};
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetAttention(false, m_Events.Minimised);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetAttention(true, m_Events.Minimised);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        SetAttention(m_Events.Focused, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        SetAttention(m_Events.Focused, false);
        break;
    default:
        break;
    }
}

void WindowEventQueue::ApplyKey(const SDL_KeyboardEvent& event)
{
    if (event.keysym.sym == SDLK_F11 && event.repeat == 0) {
        m_Events.ToggleFullscreen = true;
    }
}

void WindowEventQueue::ApplyMouseButton(const SDL_MouseButtonEvent& event, WindowPointerEvent::Kind kind)
{
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT || m_Events.Paused()) {
        return;
    }
    m_MouseHeld = kind == WindowPointerEvent::Kind::Down;
    Push(kind, {event.x, event.y});
}

void WindowEventQueue::ApplyFinger(const SDL_TouchFingerEvent& event, WindowPointerEvent::Kind kind)
{
    if (event.touchId == SDL_MOUSE_TOUCHID || m_Events.Paused()) {
        return;  // the mouse, reported a second time as a touch; or nobody listens
    }
    if (kind == WindowPointerEvent::Kind::Down && !m_Finger) {
        m_Finger = event.fingerId;
    }
    if (!m_Finger || *m_Finger != event.fingerId) {
        return;  // only the first finger steers
    }
    if (kind == WindowPointerEvent::Kind::Up) {
        m_Finger.reset();
    }
    // Finger positions come normalised to the window; a finger that slides off its edge
    // stays on the edge, as the mouse does.
    const glm::vec2 normalised = glm::clamp(glm::vec2(event.x, event.y), glm::vec2(0.0f), glm::vec2(1.0f));
    Push(kind, normalised * glm::vec2(m_Events.Size));
}

void WindowEventQueue::SetAttention(bool focused, bool minimised)
{
    const bool wasPaused = m_Events.Paused();
    const bool paused = !focused || minimised;
    if (!wasPaused && paused) {
        // The button or finger may come up in another window, where this one never hears of
        // it: let go now so that the game does not wake up to a drag nobody is making.
        if (m_MouseHeld || m_Finger) {
            Push(WindowPointerEvent::Kind::Up, m_LastPosition);
        }
        m_MouseHeld = false;
        m_Finger.reset();
        m_Events.PauseBegan = true;
    } else if (wasPaused && !paused) {
        m_Events.PauseEnded = true;
    }
    m_Events.Focused = focused;
    m_Events.Minimised = minimised;
}

void WindowEventQueue::Push(WindowPointerEvent::Kind kind, glm::vec2 position)
{
    if (m_Events.Paused()) {
        return;  // the game does not listen while it is paused (the pointer is let go as it pauses)
    }
    m_LastPosition = position;
    m_Events.Pointer.push_back({kind, position});
}

}  // namespace engine
