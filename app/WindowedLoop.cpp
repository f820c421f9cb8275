#include "WindowedLoop.h"

#include "engine/input/PointerInput.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/ContentError.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiGlRenderer.h"

#include <SDL.h>  // Required for: SDL_GetPerformanceCounter
#include <spdlog/spdlog.h>

#include <algorithm>

namespace app {

namespace {

constexpr float k_MaxFrameSeconds = 1.0f / 20.0f;  // a stall never jumps the game ahead further
constexpr const char* k_EnvironmentAsset = "Environment";

engine::RenderEnvironment LoadEnvironment(engine::World& world)
{
    try {
        return world.GetContent().GetAsset<engine::RenderEnvironment>(k_EnvironmentAsset);
    } catch (const engine::ContentError& e) {
        spdlog::warn("Render: using the default light and sky ({})", e.what());
        return {};
    }
}

void FeedPointer(engine::World& world, const engine::WindowEvents& events)
{
    engine::PointerInput* input = engine::PointerInput::Of(world);
    if (!input) {
        return;
    }
    input->GetScreen().SetSize(events.Size);
    for (const engine::WindowPointerEvent& e : events.Pointer) {
        input->GetPointer().Inject({static_cast<engine::PointerEvent::Kind>(e.Type), e.Position});
    }
}

// Everything GL the loop keeps between frames.
struct Drawing {
    std::unique_ptr<engine::GlRenderer> scene;
    std::unique_ptr<engine::ui::UiGlRenderer> ui;
    engine::RenderEnvironment environment;
    engine::RenderList list;
    engine::ui::UiDrawList uiList;
    engine::ui::UiDrawListBuilder uiBuilder;
};

void DrawFrame(engine::World& world, engine::Window& window, Drawing& drawing)
{
    const glm::ivec2 size = window.DrawableSize();
    engine::RenderScene& renderScene = engine::RenderScene::Of(world);
    renderScene.SetViewport(size);
    drawing.list.Clear();
    renderScene.Collect(drawing.list);
    if (engine::SceneCamera* camera = engine::SceneCamera::Main(world)) {
        drawing.scene->Render(drawing.list, camera->View(), drawing.environment);
    } else {
        engine::Camera fallback;
        fallback.SetViewport(size.x, size.y);
        drawing.scene->Render(drawing.list, fallback, drawing.environment);
    }
    drawing.uiBuilder.Build(world, drawing.uiList);
    drawing.ui->Render(drawing.uiList, size);
}

bool WriteScreenshot(engine::Window& window, const std::filesystem::path& file)
{
    const glm::ivec2 size = window.DrawableSize();
    if (!engine::Screenshot::Capture(size.x, size.y, file)) {
        spdlog::error("Screenshot: could not write \"{}\"", file.string());
        return false;
    }
    spdlog::info("Screenshot written to {}", file.string());
    return true;
}

}  // namespace

int RunWindowed(Tallowgate::GameSession& session, const WindowedOptions& options)
{
    engine::WindowSettings settings;
    settings.Width = options.width;
    settings.Height = options.height;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    if (!window) {
        spdlog::error("No window could be opened; run with --headless where there is no display");
        return 1;
    }
    Drawing drawing;
    drawing.scene = engine::GlRenderer::Create();
    drawing.ui = engine::ui::UiGlRenderer::Create();
    if (!drawing.scene || !drawing.ui) {
        spdlog::error("The renderer could not start");
        return 1;
    }
    engine::World& world = session.World();
    drawing.environment = LoadEnvironment(world);

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter();
    for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        const engine::WindowEvents& events = window->PumpEvents();
        if (events.Quit) {
            break;
        }
        FeedPointer(world, events);
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float dt = std::min(static_cast<float>((now - last) / ticksPerSecond), k_MaxFrameSeconds);
        last = now;
        session.Frame(dt);
        if (session.Failed()) {
            return 1;  // the session has logged what failed
        }
        DrawFrame(world, *window, drawing);
        const bool lastFrame = options.frames >= 0 && frame == options.frames;
        if (!options.screenshot.empty() && (frame == options.atFrame || (options.atFrame < 0 && lastFrame))) {
            if (!WriteScreenshot(*window, options.screenshot)) {
                return 1;
            }
        }
        window->SwapBuffers();
    }
    return 0;
}

}  // namespace app
