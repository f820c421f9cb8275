// SDL window and GL context creation. SDL's video subsystem starts with the first window and
// stays up for the rest of the process: shutting it down unloads the GL driver, which Mesa
// answers with a leak the sanitizer build would report, and windows in the render tests come
// and go often.
#include "engine/platform/Window.h"

#include <epoxy/gl.h>  // Required for: epoxy_gl_version, epoxy_is_desktop_gl
#include <spdlog/spdlog.h>

#ifdef __EMSCRIPTEN__
#include "engine/platform/CanvasSize.h"

#include <emscripten/html5.h>  // Required for: the canvas's CSS size, resize and rotation events

#include <cmath>
#endif

namespace engine {

namespace {

bool s_VideoStarted = false;

#ifdef __EMSCRIPTEN__
// The page's canvas, which SDL draws into. Its CSS size is the page's to set (its layout keeps
// it inside the phone's safe area); the window is the canvas's drawing buffer (CanvasSize).
constexpr const char* k_Canvas = "#canvas";
// Set at the start and by the page's resize and rotation events: the next pump measures again.
bool s_CanvasChanged = true;

EM_BOOL OnPageResized(int, const EmscriptenUiEvent*, void*)
{
    s_CanvasChanged = true;
    return EM_FALSE;
}

EM_BOOL OnPageRotated(int, const EmscriptenOrientationChangeEvent*, void*)
{
    s_CanvasChanged = true;
    return EM_FALSE;
}

glm::dvec2 CanvasCssSize()
{
    glm::dvec2 size{0.0};
    emscripten_get_element_css_size(k_Canvas, &size.x, &size.y);
    return size;
}

// A page whose layout gives the canvas no size (its CSS size follows its buffer) gets the
// window's size as the canvas's CSS size: else each larger buffer would make the canvas larger.
void HoldCanvasCssSize(glm::ivec2 size)
{
    emscripten_set_canvas_element_size(k_Canvas, 1, 1);
    const glm::dvec2 css = CanvasCssSize();
    if (std::floor(css.x) == 1.0 && std::floor(css.y) == 1.0) {
        emscripten_set_element_css_size(k_Canvas, size.x, size.y);
        spdlog::info("Canvas: the page gives it no size; shown at {} x {} CSS pixels", size.x, size.y);
    }
    emscripten_set_canvas_element_size(k_Canvas, size.x, size.y);
}

void FollowPageLayout()
{
    s_CanvasChanged = true;
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnPageResized);
    emscripten_set_orientationchange_callback(nullptr, EM_FALSE, OnPageRotated);  // none on a desktop browser
}
#endif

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
#ifndef __EMSCRIPTEN__
    // In a browser the page's layout sizes the canvas (Window::FitCanvas); SDL's own resizing
    // would undo the buffer's pixel ratio.
    flags |= settings.Resizable ? SDL_WINDOW_RESIZABLE : 0;
#endif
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
#ifdef __EMSCRIPTEN__
    HoldCanvasCssSize(created->Size());
    FollowPageLayout();
    created->FitCanvas();
#endif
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
#ifdef __EMSCRIPTEN__
    if (s_CanvasChanged) {
        FitCanvas();  // its size event comes with this frame's events
    }
#endif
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

#ifdef __EMSCRIPTEN__
void Window::FitCanvas()
{
    s_CanvasChanged = false;
    const glm::dvec2 css = CanvasCssSize();
    const double pixelRatio = emscripten_get_device_pixel_ratio();
    const glm::ivec2 buffer = CanvasSize::BufferFor(css, pixelRatio);
    if (buffer == Size()) {
        return;
    }
    // SDL sets the canvas's buffer to the window's size and reports the change as a size event;
    // it scales the mouse from CSS pixels to the window's, and fingers come normalised.
    SDL_SetWindowSize(m_Window, buffer.x, buffer.y);
    m_Queue.SetSize(Size());
    spdlog::info("Canvas: {:.0f} x {:.0f} CSS pixels, device pixel ratio {:.2f}: drawing {} x {}", css.x, css.y,
                 pixelRatio, buffer.x, buffer.y);
}
#endif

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
