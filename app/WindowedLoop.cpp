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
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include "engine/core/PersistentFiles.h"

#include <emscripten.h>        // Required for: emscripten_set_main_loop_arg
#include <emscripten/html5.h>  // Required for: emscripten_set_visibilitychange_callback
#endif

namespace app {

namespace {

constexpr float k_MaxFrameSeconds = 1.0f / 20.0f;  // a stall never jumps the game ahead further
#ifdef __EMSCRIPTEN__
constexpr int k_PausedWaitMs = 0;  // a browser's page never waits: it is called again next frame
#else
constexpr int k_PausedWaitMs = 50;                  // a paused game waits for events instead of spinning
#endif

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

#ifndef __EMSCRIPTEN__
std::filesystem::path PlacementFile(engine::World& world)
{
    return world.Services().Get<engine::DataFolder>().Path() / engine::WindowPlacement::k_FileName;
}
#endif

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

namespace {

// What a window's run keeps from one frame to the next. Its frames are played by one step
// function: the desktop calls it in a loop, a browser once each time it shows a frame.
struct WindowedRun {
    WindowedRun(Tallowgate::GameSession& runSession, const WindowedOptions& runOptions, bool scripted,
                std::unique_ptr<engine::Window> runWindow, std::unique_ptr<engine::FrameDrawer> runDrawer,
                std::filesystem::path runPlacementFile)
        : session(runSession), options(runOptions), window(std::move(runWindow)), drawer(std::move(runDrawer)),
          placementFile(std::move(runPlacementFile)),
          loop(runSession, runOptions.bot, !scripted, runOptions.replay, runOptions.recorder),
          // A screenshot is taken of a frame by its number, and a recorded play-through is
          // replayed frame by frame: the game then steps a fixed 1/60 s a frame, so frame N
          // shows the same moment however fast the machine draws.
          fixedStep(!runOptions.screenshot.empty() || runOptions.replay || runOptions.recorder),
          ticksPerSecond(static_cast<double>(SDL_GetPerformanceFrequency())), last(SDL_GetPerformanceCounter())
    {
    }

    Tallowgate::GameSession& session;
    const WindowedOptions& options;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::FrameDrawer> drawer;
    std::filesystem::path placementFile;
    WindowedLoop loop;
    bool fixedStep;
    double ticksPerSecond;
    std::uint64_t last;
    WindowedLoop::Outcome outcome = WindowedLoop::Outcome::Played;
    int frame = 1;
    bool ended = false;
};

enum class FrameResult { Continue, Finished, Failed };

FrameResult PlayFrame(WindowedRun& run)
{
    const WindowedOptions& options = run.options;
    if (options.frames >= 0 && run.frame > options.frames) {
        return FrameResult::Finished;
    }
    const engine::WindowEvents& events =
        run.window->PumpEvents(run.outcome == WindowedLoop::Outcome::Paused ? k_PausedWaitMs : 0);
    if (events.Quit) {
        return FrameResult::Finished;
    }
    if (events.PauseBegan) {
        SavePlacement(*run.window, run.placementFile);
    }
    // The clock runs on through a pause's passes, so the frame after it steps only since the last pass.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float realDt = static_cast<float>((now - run.last) / run.ticksPerSecond);
    run.last = now;
    const float dt = run.fixedStep ? Tallowgate::GameSession::k_FixedStep : std::min(realDt, k_MaxFrameSeconds);
    run.outcome = run.loop.Step(events, dt);
    if (run.outcome == WindowedLoop::Outcome::Failed) {
        return FrameResult::Failed;
    }
    if (run.outcome == WindowedLoop::Outcome::Paused && events.Minimised) {
        return FrameResult::Continue;  // nothing to show
    }
    engine::World& world = run.session.World();
    run.drawer->Draw(world, run.window->DrawableSize());
    // The frame count and the screenshot belong to scripted runs, which never pause.
    const bool lastFrame = options.frames >= 0 && run.frame == options.frames;
    if (!options.screenshot.empty() && (run.frame == options.atFrame || (options.atFrame < 0 && lastFrame))) {
        if (!WriteScreenshot(*run.window, options.screenshot)) {
            return FrameResult::Failed;
        }
    }
    run.window->SwapBuffers();
    if (run.frame == 1) {
        LogFirstFrame(options.started);
    }
    ++run.frame;
    if (options.bot && options.bot->Finished()) {
        return FrameResult::Finished;
    }
    return FrameResult::Continue;
}

// Saves what the run leaves behind and gives the exit code.
int FinishRun(WindowedRun& run)
{
    run.loop.SaveProgress();
    SavePlacement(*run.window, run.placementFile);
    if (run.options.bot) {
        std::printf("%s\n", run.options.bot->Summary().c_str());
        if (run.options.bot->Failed()) {
            std::fprintf(stderr, "%s\n", run.options.bot->Failure().c_str());
            return 1;
        }
    }
    return 0;
}

int Concluded(const WindowedOptions& options, int exitCode)
{
    return options.conclude ? options.conclude(exitCode) : exitCode;
}

#ifdef __EMSCRIPTEN__
// A browser must get its thread back after every frame: the run lives on in the page's main
// loop, at 60 frames a second for a scripted run (its frames are counted) and at the display's
// rate for a player. The page stays on the last frame when the run ends, and hears of the end
// once the save folder is in the browser's storage, so that it can read the files.
void PlayBrowserFrame(void* arg)
{
    auto* run = static_cast<WindowedRun*>(arg);
    const FrameResult result = PlayFrame(*run);
    if (result == FrameResult::Continue) {
        return;
    }
    emscripten_cancel_main_loop();
    run->ended = true;
    const int code = Concluded(run->options, result == FrameResult::Failed ? 1 : FinishRun(*run));
    spdlog::info("The game has ended (exit code {})", code);
    engine::PersistentFiles::SyncThenReportExit(code);
}

// A hidden page may never get another frame (a phone drops a tab it keeps in the background),
// so the progress is saved as it hides, not on the next frame as a window's pause does. The
// pause itself comes with the window's events (SDL reports the page hidden as the window).
EM_BOOL OnPageVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg)
{
    auto* run = static_cast<WindowedRun*>(arg);
    if (event->hidden && !run->ended) {
        spdlog::info("Page hidden: the progress is saved");
        run->loop.SaveProgress();
    }
    return EM_FALSE;
}
#endif

}  // namespace

int RunWindowed(Tallowgate::GameSession& session, const WindowedOptions& options)
{
    engine::World& world = session.World();
    // A scripted run opens at the default size (a screenshot has the same size on every
    // machine) and leaves the player's remembered place alone.
    const bool scripted =
        options.frames >= 0 || !options.screenshot.empty() || options.bot != nullptr || options.replay != nullptr;
#ifdef __EMSCRIPTEN__
    // A page's canvas has the place the page gives it: there is none to keep.
    std::filesystem::path placementFile;
#else
    std::filesystem::path placementFile = scripted ? std::filesystem::path() : PlacementFile(world);
#endif
    engine::WindowSettings settings;
    settings.Width = options.width;
    settings.Height = options.height;
    if (!placementFile.empty()) {
        settings.Placement = engine::WindowPlacement::Read(placementFile);
    }
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    if (!window) {
        spdlog::error("No window could be opened; run with --headless where there is no display");
        return Concluded(options, 1);
    }
    std::unique_ptr<engine::FrameDrawer> drawer = engine::FrameDrawer::Create();
    if (!drawer) {
        spdlog::error("The renderer could not start");
        return Concluded(options, 1);
    }
    drawer->LoadEnvironment(world);
    session.StartSound();
    // The game asked for haptics as its scene loaded, before there was a window to have them.
    world.Services().Get<engine::Haptics>().Initialize();
#ifdef __EMSCRIPTEN__
    // The main loop never returns here, nor does main: the session the caller holds stays.
    auto* run = new WindowedRun(session, options, scripted, std::move(window), std::move(drawer),
                                std::move(placementFile));
    emscripten_set_visibilitychange_callback(run, EM_FALSE, OnPageVisibility);
    emscripten_set_main_loop_arg(PlayBrowserFrame, run, scripted ? 60 : 0, true);
    return 0;
#else
    WindowedRun run(session, options, scripted, std::move(window), std::move(drawer), std::move(placementFile));
    FrameResult result = FrameResult::Continue;
    while (result == FrameResult::Continue) {
        result = PlayFrame(run);
    }
    return Concluded(options, result == FrameResult::Failed ? 1 : FinishRun(run));
#endif
}

}  // namespace app
