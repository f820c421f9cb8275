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

// In a browser the context is WebGL 2, which is OpenGL ES 3.0: the same calls, with GLSL ES
// shaders (GlShaders.h) and no loader.
#ifdef __EMSCRIPTEN__
constexpr int k_GlMajor = 3;
constexpr int k_GlMinor = 0;
constexpr int k_GlProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr const char* k_GlName = "OpenGL ES 3.0";
#else
constexpr int k_GlMajor = 3;
constexpr int k_GlMinor = 3;
constexpr int k_GlProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr const char* k_GlName = "OpenGL 3.3 core";
#endif

void RequestContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, k_GlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, k_GlMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, k_GlProfile);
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

// The stored placement when it lies on a display; else none, with a log line saying why.
std::optional<WindowPlacement> UsablePlacement(const WindowSettings& settings)
{
    if (!settings.Placement) {
        return std::nullopt;
    }
    const WindowPlacement& stored = *settings.Placement;
    if (!stored.IsOnScreen(Window::Displays())) {
        spdlog::warn("Window placement: the stored place ({}, {}) {} x {} lies off every display; the window opens "
                     "centred at {} x {}",
                     stored.Position.x, stored.Position.y, stored.Size.x, stored.Size.y, settings.Width,
                     settings.Height);
        return std::nullopt;
    }
    return stored;
}

SDL_Window* OpenWindow(const WindowSettings& settings, const std::optional<WindowPlacement>& placement)
{
    RequestContext();
    const glm::ivec2 position = placement ? placement->Position : glm::ivec2(SDL_WINDOWPOS_CENTERED);
    const glm::ivec2 size = placement ? placement->Size : glm::ivec2(settings.Width, settings.Height);
    // No high-DPI drawable: pointer positions, the viewport and screenshots then share one
    // pixel space, which the camera's screen conversions rely on.
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= settings.Resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.Visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(settings.Title.c_str(), position.x, position.y, size.x, size.y, flags);
    if (window == nullptr) {
        spdlog::error("Window: cannot open a {} x {} GL window: {}", size.x, size.y, SDL_GetError());
    } else if (placement && placement->Fullscreen) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return window;
}

// Whether the current context is the version the renderer is written for.
bool ContextIsUsable()
{
#ifdef __EMSCRIPTEN__
    return true;  // the browser gives WebGL 2 or no context at all
#else
    return epoxy_is_desktop_gl() && epoxy_gl_version() >= k_GlMajor * 10 + k_GlMinor;
#endif
}

// A current GL 3.3 core (in a browser, GL ES 3.0) context for the window, or null (and an
// error) when the driver has none.
SDL_GLContext CreateContext(SDL_Window* window)
{
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context != nullptr && ContextIsUsable()) {
        return context;
    }
    spdlog::error("Window: no {} context: {}", k_GlName,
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
    const std::optional<WindowPlacement> placement = UsablePlacement(settings);
    SDL_Window* window = OpenWindow(settings, placement);
    if (window == nullptr) {
        return nullptr;
    }
    SDL_GLContext context = CreateContext(window);
    if (context == nullptr) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    const bool vsync = SetVSync(settings.VSync);
    auto created = std::unique_ptr<Window>(new Window(window, context, vsync));
    if (placement) {
        created->m_Windowed = {placement->Position, placement->Size, false};  // also when it opened full screen
    }
    const glm::ivec2 size = created->Size();
    spdlog::info("Window: {} x {}{}, {}", size.x, size.y, created->IsFullscreen() ? " (full screen)" : "",
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return created;
}

Window::Window(SDL_Window* window, SDL_GLContext context, bool vsync)
    : m_Window(window), m_Context(context), m_VSync(vsync)
{
    m_Queue.SetSize(Size());
    SDL_GetWindowPosition(m_Window, &m_Windowed.Position.x, &m_Windowed.Position.y);
    m_Windowed.Size = Size();
}

Window::~Window()
{
    SDL_GL_DeleteContext(m_Context);
    SDL_DestroyWindow(m_Window);
}

const WindowEvents& Window::PumpEvents(int waitMs)
{
    m_Queue.BeginFrame();
    SDL_Event event;
    if (waitMs > 0 && SDL_WaitEventTimeout(&event, waitMs) != 0) {
        m_Queue.Apply(event);
    }
    while (SDL_PollEvent(&event) != 0) {
        m_Queue.Apply(event);
    }
    if (m_Queue.Events().ToggleFullscreen) {
        SetFullscreen(!IsFullscreen());
    }
    TrackWindowedPlacement();
    return m_Queue.Events();
}

bool Window::IsFullscreen() const
{
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool fullscreen)
{
    TrackWindowedPlacement();  // the place to come back to
    if (SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        spdlog::warn("Window: cannot {} full screen: {}", fullscreen ? "go" : "leave", SDL_GetError());
        return;
    }
    spdlog::info("Window: {}", fullscreen ? "full screen" : "back to a window");
}

WindowPlacement Window::Placement() const
{
    WindowPlacement placement = m_Windowed;
    placement.Fullscreen = IsFullscreen();
    return placement;
}

void Window::TrackWindowedPlacement()
{
    constexpr Uint32 k_NotPlain = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN;
    if ((SDL_GetWindowFlags(m_Window) & k_NotPlain) != 0) {
        return;
    }
    SDL_GetWindowPosition(m_Window, &m_Windowed.Position.x, &m_Windowed.Position.y);
    m_Windowed.Size = Size();
}

std::vector<DisplayArea> Window::Displays()
{
    std::vector<DisplayArea> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 || SDL_GetDisplayBounds(i, &bounds) == 0) {
            displays.push_back({{bounds.x, bounds.y}, {bounds.w, bounds.h}});
        }
    }
    return displays;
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
