#include "WindowedLoop.h"

#include "engine/input/PointerInput.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FrameDrawer.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"

#include <SDL.h>  // Required for: SDL_GetPerformanceCounter
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

constexpr float k_MaxFrameSeconds = 1.0f / 20.0f;  // a stall never jumps the game ahead further
constexpr int k_PausedWaitMs = 50;                  // a paused game waits for events instead of spinning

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

std::filesystem::path PlacementFile(engine::World& world)
{
    return world.Services().Get<engine::DataFolder>().Path() / engine::WindowPlacement::k_FileName;
}

void LogFirstFrame(std::chrono::steady_clock::time_point started)
{
    const auto elapsed = std::chrono::steady_clock::now() - started;
    spdlog::info("First frame shown {} ms after start",
                 std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Stores the window's place in `file` (none: a scripted run, which stores nothing).
void SavePlacement(const engine::Window& window, const std::filesystem::path& file)
{
    if (file.empty()) {
        return;
    }
    if (const engine::FileResult written = window.Placement().Write(file); !written.Ok) {
        spdlog::warn("Window placement: {}; the next start opens at the default place", written.Error);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One frame

WindowedLoop::Outcome WindowedLoop::Step(const engine::WindowEvents& events, float dt)
{
    FeedPointer(events);
    if (events.PauseBegan) {
        spdlog::info("Window: no focus or minimised{}", m_PauseWhenAway ? "; paused" : "");
        SaveProgress();
    }
    if (events.PauseEnded && m_PauseWhenAway) {
        spdlog::info("Window: playing again");
    }
    if (events.Paused() && m_PauseWhenAway) {
        return Outcome::Paused;
    }
    if (m_Bot) {
        dt = Tallowgate::GameSession::k_FixedStep;
        m_Bot->BeforeFrame();
    }
    if (m_Replay) {
        m_Replay->BeforeFrame(m_Session.World());
    }
    m_Session.Frame(dt);
    if (m_Session.Failed()) {
        return Outcome::Failed;  // the session has logged what failed
    }
    if (m_Recorder) {
        m_Recorder->AfterFrame(m_Session.World());
    }
    if (m_Bot) {
        m_Bot->AfterFrame();
    }
    return Outcome::Played;
}

void WindowedLoop::SaveProgress()
{
    m_Session.SaveProgress();
}

// The window's size, and its pointer events unless the bot or a replay has the pointer.
void WindowedLoop::FeedPointer(const engine::WindowEvents& events)
{
    engine::PointerInput* input = engine::PointerInput::Of(m_Session.World());
    if (!input) {
        return;
    }
    input->GetScreen().SetSize(events.Size);
    if (m_Bot || m_Replay) {
        return;
    }
    for (const engine::WindowPointerEvent& e : events.Pointer) {
        input->GetPointer().Inject({static_cast<engine::PointerEvent::Kind>(e.Type), e.Position});
    }
}

// ---------------------------------------------------------------------------------------------
// The window

int RunWindowed(Tallowgate::GameSession& session, const WindowedOptions& options)
{
    engine::World& world = session.World();
    // A scripted run opens at the default size (a screenshot has the same size on every
    // machine) and leaves the player's remembered place alone.
    const bool scripted =
        options.frames >= 0 || !options.screenshot.empty() || options.bot != nullptr || options.replay != nullptr;
    const std::filesystem::path placementFile = scripted ? std::filesystem::path() : PlacementFile(world);
    engine::WindowSettings settings;
    settings.Width = options.width;
    settings.Height = options.height;
    if (!scripted) {
        settings.Placement = engine::WindowPlacement::Read(placementFile);
    }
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
    drawer->LoadEnvironment(world);
    session.StartSound();
    // The game asked for haptics as its scene loaded, before there was a window to have them.
    world.Services().Get<engine::Haptics>().Initialize();
    WindowedLoop loop(session, options.bot, !scripted, options.replay, options.recorder);

    // A screenshot is taken of a frame by its number, and a recorded play-through is replayed
    // frame by frame: the game then steps a fixed 1/60 s a frame, so frame N shows the same
    // moment however fast the machine draws.
    const bool fixedStep = !options.screenshot.empty() || options.replay || options.recorder;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter();
    WindowedLoop::Outcome outcome = WindowedLoop::Outcome::Played;
    for (int frame = 1; options.frames < 0 || frame <= options.frames;) {
        const engine::WindowEvents& events =
            window->PumpEvents(outcome == WindowedLoop::Outcome::Paused ? k_PausedWaitMs : 0);
        if (events.Quit) {
            break;
        }
        if (events.PauseBegan) {
            SavePlacement(*window, placementFile);
        }
        // The clock runs on through a pause's passes, so the frame after it steps only since the last pass.
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const float realDt = static_cast<float>((now - last) / ticksPerSecond);
        last = now;
        const float dt = fixedStep ? Tallowgate::GameSession::k_FixedStep : std::min(realDt, k_MaxFrameSeconds);
        outcome = loop.Step(events, dt);
        if (outcome == WindowedLoop::Outcome::Failed) {
            return 1;
        }
        if (outcome == WindowedLoop::Outcome::Paused && events.Minimised) {
            continue;  // nothing to show
        }
        drawer->Draw(world, window->DrawableSize());
        // The frame count and the screenshot belong to scripted runs, which never pause.
        const bool lastFrame = options.frames >= 0 && frame == options.frames;
        if (!options.screenshot.empty() && (frame == options.atFrame || (options.atFrame < 0 && lastFrame))) {
            if (!WriteScreenshot(*window, options.screenshot)) {
                return 1;
            }
        }
        window->SwapBuffers();
        if (frame == 1) {
            LogFirstFrame(options.started);
        }
        ++frame;
        if (options.bot && options.bot->Finished()) {
            break;
        }
    }
    loop.SaveProgress();
    SavePlacement(*window, placementFile);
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
