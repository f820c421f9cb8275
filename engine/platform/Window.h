// The game's window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy),
// vsync where available, and the frame's events pumped into WindowEvents. F11 switches between
// the window and full screen (the desktop's own mode, so nothing flickers). The window can
// open where the player left it (WindowPlacement). Headless runs never create one. In a
// browser it is the page's canvas with a WebGL 2 context, its drawing buffer following the
// canvas's size on the page through resizes and rotations (CanvasSize).
#pragma once

#include "engine/platform/WindowEvents.h"
#include "engine/platform/WindowPlacement.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WindowSettings {
    std::string Title = "Tallowgate";
    int Width = 540;   // portrait, like the phone the game is made for
    int Height = 960;
    bool Resizable = true;
    bool Visible = true;
    bool VSync = true;
    // Where the player left the window last time; used when it lies on a display (its size
    // then replaces Width and Height), else the window opens centred at Width x Height.
    std::optional<WindowPlacement> Placement;
};

class Window {
public:
    // Opens a window with a current GL 3.3 core context; none (and an error naming the
    // cause) when there is no display or no such context.
    [[nodiscard]] static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every pending event into this frame's events, first waiting up to `waitMs` for
    // one (a paused game need not spin). Acts on F11 itself.
    const WindowEvents& PumpEvents(int waitMs = 0);
    // Shows the frame drawn into the back buffer.
    void SwapBuffers();

    // Window size in pixels: the space of pointer positions and of the viewport.
    [[nodiscard]] glm::ivec2 Size() const;
    // Size of the GL drawable in pixels (the same as Size: the window asks for no high-DPI
    // drawable, so pointer, camera and screenshots agree).
    [[nodiscard]] glm::ivec2 DrawableSize() const;
    [[nodiscard]] bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    // Where the window is, to be stored for the next start: the last position and size it had
    // as a window (also while it is full screen, minimised or maximised) and whether it is full screen.
    [[nodiscard]] WindowPlacement Placement() const;
    // The usable area of every display (the desktop minus panels and docks).
    [[nodiscard]] static std::vector<DisplayArea> Displays();
    // True when swaps wait for the display's refresh.
    [[nodiscard]] bool HasVSync() const { return m_VSync; }
    [[nodiscard]] const WindowEvents& Events() const { return m_Queue.Events(); }
    // The SDL window, for the few platform calls that need it.
    [[nodiscard]] SDL_Window* Handle() const { return m_Window; }

private:
    Window(SDL_Window* window, SDL_GLContext context, bool vsync);
    // Notes the window's position and size while it is a plain window.
    void TrackWindowedPlacement();
#ifdef __EMSCRIPTEN__
    // Makes the window (the canvas's drawing buffer) the size CanvasSize gives the canvas's
    // CSS size on this screen, when that has changed.
    void FitCanvas();
#endif

    SDL_Window* m_Window;
    SDL_GLContext m_Context;
    bool m_VSync;
    WindowEventQueue m_Queue;
    WindowPlacement m_Windowed;
};

}  // namespace engine
