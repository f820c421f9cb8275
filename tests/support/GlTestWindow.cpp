#include "support/GlTestWindow.h"

#include <cstdlib>

namespace support {

GlTestWindow OpenGlTestWindow(int width, int height)
{
    if (std::getenv("DISPLAY") == nullptr) {
        return {nullptr, "no DISPLAY: run the render tests under xvfb-run"};
    }
    engine::WindowSettings settings;
    settings.Width = width;
    settings.Height = height;
    settings.Resizable = false;
    settings.VSync = false;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    if (!window) {
        return {nullptr, "no window with an OpenGL 3.3 core context on this display"};
    }
    return {std::move(window), {}};
}

}  // namespace support
