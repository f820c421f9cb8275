// SDL window and GL context creation. SDL's video subsystem starts with the first window and
// stays up for the rest of the process: shutting it down unloads the GL driver, which Mesa
// answers with a leak the sanitizer build would report, and windows in the render tests come
// and go often.
#include "engine/platform/Window.h"

#include <epoxy/gl.h>  // Required for: epoxy_gl_version, epoxy_is_desktop_gl
#include <spdlog/spdlog.h>

namespace engine {

namespace {

bool s_VideoStarted = false;

constexpr int k_GlMajor = 3;
constexpr int k_GlMinor = 3;

void RequestContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, k_GlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, k_GlMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Vsync, adaptive first (it does not stall a late frame), then plain; false when off or
// when neither works.
bool SetVSync(bool wanted)
{
    if (!wanted) {
        SDL_GL_SetSwapInterval(0);
        return false;
    }
    const bool on = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!on) {
        spdlog::info("Window: vsync is not available, frames are paced by the game loop");
    }
    return on;
}

SDL_Window* OpenWindow(const WindowSettings& settings)
{
    RequestContext();
    // No high-DPI drawable: pointer positions, the viewport and screenshots then share one
    // pixel space, which the camera's screen conversions rely on.
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= settings.Resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.Visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.Width, settings.Height, flags);
    if (window == nullptr) {
        spdlog::error("Window: cannot open a {} x {} GL window: {}", settings.Width, settings.Height, SDL_GetError());
    }
    return window;
}

// A current GL 3.3 core context for the window, or null (and an error) when the driver has none.
SDL_GLContext CreateContext(SDL_Window* window)
{
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context != nullptr && epoxy_is_desktop_gl() && epoxy_gl_version() >= k_GlMajor * 10 + k_GlMinor) {
        return context;
    }
    spdlog::error("Window: no OpenGL {}.{} core context: {}", k_GlMajor, k_GlMinor,
                  context == nullptr ? SDL_GetError() : "the driver offers an older version");
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings)
{
    if (settings.Width <= 0 || settings.Height <= 0) {
        spdlog::error("Window: size {} x {} is empty", settings.Width, settings.Height);
        return nullptr;
    }
    if (!s_VideoStarted && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        spdlog::error("Window: no video: {}", SDL_GetError());
        return nullptr;
    }
    s_VideoStarted = true;
    SDL_Window* window = OpenWindow(settings);
    if (window == nullptr) {
        return nullptr;
    }
    SDL_GLContext context = CreateContext(window);
    if (context == nullptr) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    const bool vsync = SetVSync(settings.VSync);
    spdlog::info("Window: {} x {}, {}", settings.Width, settings.Height,
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return std::unique_ptr<Window>(new Window(window, context, vsync));
}

Window::Window(SDL_Window* window, SDL_GLContext context, bool vsync)
    : m_Window(window), m_Context(context), m_VSync(vsync)
{
    m_Queue.SetSize(Size());
}

Window::~Window()
{
    SDL_GL_DeleteContext(m_Context);
    SDL_DestroyWindow(m_Window);
}

const WindowEvents& Window::PumpEvents()
{
    m_Queue.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        m_Queue.Apply(event);
    }
    return m_Queue.Events();
}

void Window::SwapBuffers()
{
    SDL_GL_SwapWindow(m_Window);
}

glm::ivec2 Window::Size() const
{
    glm::ivec2 size{0};
    SDL_GetWindowSize(m_Window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const
{
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(m_Window, &size.x, &size.y);
    return size;
}

}  // namespace engine

// Starting SDL's video opens a D-Bus connection, and libdbus keeps a buffer that is never
// freed without its own shutdown, which SDL 2.26 does not call. The sanitizer build reads
// this hook (in every binary that can open a window) so that the leak checker ignores it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
