// The game's window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy),
// vsync where available, and the frame's events pumped into WindowEvents. Headless runs
// never create one.
#pragma once

#include "engine/platform/WindowEvents.h"

#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    std::string Title = "Tallowgate";
    int Width = 540;   // portrait, like the phone the game is made for
    int Height = 960;
    bool Resizable = true;
    bool Visible = true;
    bool VSync = true;
};

class Window {
public:
    // Opens a window with a current GL 3.3 core context; none (and an error naming the
    // cause) when there is no display or no such context.
    [[nodiscard]] static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every pending event into this frame's events.
    const WindowEvents& PumpEvents();
    // Shows the frame drawn into the back buffer.
    void SwapBuffers();

    // Window size in pixels: the space of pointer positions and of the viewport.
    [[nodiscard]] glm::ivec2 Size() const;
    // Size of the GL drawable in pixels (the same as Size: the window asks for no high-DPI
    // drawable, so pointer, camera and screenshots agree).
    [[nodiscard]] glm::ivec2 DrawableSize() const;
    // True when swaps wait for the display's refresh.
    [[nodiscard]] bool HasVSync() const { return m_VSync; }
    [[nodiscard]] const WindowEvents& Events() const { return m_Queue.Events(); }
    // The SDL window, for the few platform calls that need it.
    [[nodiscard]] SDL_Window* Handle() const { return m_Window; }

private:
    Window(SDL_Window* window, SDL_GLContext context, bool vsync);

    SDL_Window* m_Window;
    SDL_GLContext m_Context;
    bool m_VSync;
    WindowEventQueue m_Queue;
};

}  // namespace engine
