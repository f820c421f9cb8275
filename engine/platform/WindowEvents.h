// The events of one frame of the window, in a small struct the app reads: quit, resize, focus
// and minimising, the full-screen key, and the pointer (the mouse, or the first finger on a
// touch screen) going down, up and moving. WindowEventQueue turns SDL events into it, so the
// translation is testable without a window.
#pragma once

#include <SDL.h>        // Required for: SDL_Event, SDL_FingerID
#include <glm/glm.hpp>  // Required for: pointer positions and sizes

#include <optional>
#include <vector>

namespace engine {

struct WindowPointerEvent {
    enum class Kind { Down, Up, Move };
    Kind Type = Kind::Move;
    glm::vec2 Position{0.0f};  // pixels of the window, y down from the top
};

struct WindowEvents {
    // --- this frame only ---
    bool Quit = false;
    bool Resized = false;
    bool ToggleFullscreen = false;  // F11 went down
    bool PauseBegan = false;        // the window lost the player's attention this frame
    bool PauseEnded = false;        // and got it back (both can happen within one frame)
    std::vector<WindowPointerEvent> Pointer;  // in the order they happened

    // --- kept from frame to frame ---
    glm::ivec2 Size{0};     // window size in pixels (the pointer's space)
    bool Focused = true;    // a window starts with the keyboard focus it was opened with
    bool Minimised = false;

    // The game stops its time while the window has no focus or is minimised.
    [[nodiscard]] bool Paused() const { return !Focused || Minimised; }
};

class WindowEventQueue {
public:
    // Starts a new frame: forgets last frame's events, keeps the size, the focus and the held finger.
    void BeginFrame();
    // Adds what an SDL event means to this frame's events.
    void Apply(const SDL_Event& event);
    // Sets the window size without a resize event (at start-up).
    void SetSize(glm::ivec2 size) { m_Events.Size = size; }

    [[nodiscard]] const WindowEvents& Events() const { return m_Events; }

private:
    void ApplyWindow(const SDL_WindowEvent& event);
    void ApplyKey(const SDL_KeyboardEvent& event);
    void ApplyMouseButton(const SDL_MouseButtonEvent& event, WindowPointerEvent::Kind kind);
    void ApplyFinger(const SDL_TouchFingerEvent& event, WindowPointerEvent::Kind kind);
    void SetAttention(bool focused, bool minimised);
    void Push(WindowPointerEvent::Kind kind, glm::vec2 position);

    WindowEvents m_Events;
    std::optional<SDL_FingerID> m_Finger;  // the finger that acts as the pointer while it is down
    bool m_MouseHeld = false;
    glm::vec2 m_LastPosition{0.0f};
};

}  // namespace engine
