#include "WindowedLoop.h"

#include "engine/input/PointerInput.h"
#include "engine/platform/FrameDrawer.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"

#include <SDL.h>  // Required for: SDL_GetPerformanceCounter
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

constexpr float k_MaxFrameSeconds = 1.0f / 20.0f;  // a stall never jumps the game ahead further

// The window's size, and its pointer events unless the bot has the pointer.
void FeedPointer(engine::World& world, const engine::WindowEvents& events, bool botPlays)
{
    engine::PointerInput* input = engine::PointerInput::Of(world);
    if (!input) {
        return;
    }
    input->GetScreen().SetSize(events.Size);
    if (botPlays) {
        return;
    }
    for (const engine::WindowPointerEvent& e : events.Pointer) {
        input->GetPointer().Inject({static_cast<engine::PointerEvent::Kind>(e.Type), e.Position});
    }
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
    std::unique_ptr<engine::FrameDrawer> drawer = engine::FrameDrawer::Create();
    if (!drawer) {
        spdlog::error("The renderer could not start");
        return 1;
    }
    engine::World& world = session.World();
    drawer->LoadEnvironment(world);
    session.StartSound();

    // A screenshot is taken of a frame by its number, and a recorded play-through is replayed
    // frame by frame: the game then steps a fixed 1/60 s a frame, so frame N shows the same
    // moment however fast the machine draws.
    const bool fixedStep = !options.screenshot.empty() || options.replay || options.recorder;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter();
    for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        const engine::WindowEvents& events = window->PumpEvents();
        if (events.Quit) {
            break;
        }
        FeedPointer(world, events, options.bot != nullptr || options.replay != nullptr);
        const std::uint64_t now = SDL_GetPerformanceCounter();
        float dt = fixedStep ? Tallowgate::GameSession::k_FixedStep
                             : std::min(static_cast<float>((now - last) / ticksPerSecond), k_MaxFrameSeconds);
        last = now;
        if (options.bot) {
            dt = Tallowgate::GameSession::k_FixedStep;
            options.bot->BeforeFrame();
        }
        if (options.replay) {
            options.replay->BeforeFrame(world);
        }
        session.Frame(dt);
        if (session.Failed()) {
            return 1;  // the session has logged what failed
        }
        if (options.recorder) {
            options.recorder->AfterFrame(world);
        }
        if (options.bot) {
            options.bot->AfterFrame();
        }
        drawer->Draw(world, window->DrawableSize());
        const bool lastFrame = options.frames >= 0 && frame == options.frames;
        if (!options.screenshot.empty() && (frame == options.atFrame || (options.atFrame < 0 && lastFrame))) {
            if (!WriteScreenshot(*window, options.screenshot)) {
                return 1;
            }
        }
        window->SwapBuffers();
        if (options.bot && options.bot->Finished()) {
            break;
        }
    }
    if (options.bot) {
        std::printf("%s\n", options.bot->Summary().c_str());
        if (options.bot->Failed()) {
            std::fprintf(stderr, "%s\n", options.bot->Failure().c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace app
