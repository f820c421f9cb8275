// The heaviest shipped level played with five guns through the bonus zone (support/
// HeaviestLevelPlay, the strong run), drawn in a real window at 540 x 960 the way the game's
// window loop draws it: the window's events, the game's frame at the fixed step, the frame
// drawer's 3-D and UI passes, the swap. The swap is in the timed frame so that the time Mesa's
// software renderer spends finishing the frame is counted.
//
// The first run is played and drawn unmeasured (every template built, every mesh, texture and
// text uploaded, every pool at its peak); each benchmark iteration then plays one whole run,
// timing each frame. The runs alternate between five guns past the reload zone and fewer (the
// harness steers a lap after a strong one differently), so an iteration is two runs and
// guns_at_end is the most guns a measured run ended with. The frame that ends a run and builds the level again is left out of the
// frame figures (run_end_ms). draw_calls is the most GL draw calls any measured frame made,
// triangles the most triangles it drew, hand_overs the most times the 3-D pass handed its work
// to the driver before the swap.
// TG_FRAME_TRACE=MS prints each frame slower than MS milliseconds to standard error with
// what it spent on the game's frame, on handing the 3-D and UI passes to GL, and on the swap
// (where Mesa's software renderer finishes the frame), and what it drew.
// Run it on the two measuring cores under a virtual display:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x1024x24"
//   build/release/bench/LevelRenderBench --benchmark_repetitions=3
#include "engine/input/PointerInput.h"
#include "engine/platform/FrameDrawer.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/UiGlRenderer.h"

#include "support/FrameStats.h"
#include "support/HeaviestLevelPlay.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

namespace {

constexpr int k_Width = 540;
constexpr int k_Height = 960;
constexpr int k_RunsPerIteration = 2;

// What the window shows and how: the window, its frame drawer and the most draw calls a frame
// made since the last reset.
class DrawnFrame {
public:
    DrawnFrame(engine::Window& window, engine::FrameDrawer& drawer, Tallowgate::GameSession& session)
        : m_Window(window), m_Drawer(drawer), m_Session(session)
    {
        if (const char* trace = std::getenv("TG_FRAME_TRACE")) {
            m_TraceOverMs = std::strtod(trace, nullptr);
        }
    }

    // One frame as the window loop runs it.
    void operator()()
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const engine::WindowEvents& events = m_Window.PumpEvents();
        if (engine::PointerInput* input = engine::PointerInput::Of(m_Session.World())) {
            input->GetScreen().SetSize(events.Size);  // the harness has the pointer
        }
        m_Session.Frame(Tallowgate::GameSession::k_FixedStep);
        const Clock::time_point played = Clock::now();
        m_Drawer.Draw(m_Session.World(), m_Window.DrawableSize());
        const Clock::time_point drawn = Clock::now();
        m_Window.SwapBuffers();
        ++m_FrameIndex;
        if (m_TraceOverMs >= 0.0) {
            const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
            const double total = ms(Clock::now() - start);
            if (total > m_TraceOverMs) {
                const engine::RenderQueue& queue = m_Drawer.SceneRenderer().Queue();
                std::fprintf(stderr,
                             "frame %zu: %.2f ms (game %.2f, draw %.2f, swap %.2f), %zu+%zu draw calls, %zu "
                             "instances, batches %zu opaque %zu on solid %zu see-through\n",
                             m_FrameIndex, total, ms(played - start), ms(drawn - played), ms(Clock::now() - drawn),
                             m_Drawer.SceneRenderer().DrawCalls(), m_Drawer.UiRenderer().DrawCalls(),
                             queue.Instances().size(), queue.Opaque().size(), queue.OnSolid().size(),
                             queue.Transparent().size());
            }
        }
        const std::size_t scene = m_Drawer.SceneRenderer().DrawCalls();
        const std::size_t ui = m_Drawer.UiRenderer().DrawCalls();
        std::size_t triangles = 0;
        const engine::RenderQueue& queue = m_Drawer.SceneRenderer().Queue();
        for (const std::span<const engine::DrawBatch> pass : {queue.Opaque(), queue.OnSolid(), queue.Transparent()}) {
            for (const engine::DrawBatch& batch : pass) {
                triangles += batch.Geometry->TriangleCount() * batch.Count;
            }
        }
        m_MostTriangles = std::max(m_MostTriangles, triangles);
        m_MostHandOvers = std::max(m_MostHandOvers, m_Drawer.SceneRenderer().HandOvers());
        if (scene + ui > m_MostDrawCalls) {
            m_MostDrawCalls = scene + ui;
            m_MostSceneDrawCalls = scene;
            m_MostUiDrawCalls = ui;
        }
    }

    void ResetCounts()
    {
        m_MostDrawCalls = m_MostSceneDrawCalls = m_MostUiDrawCalls = m_MostTriangles = m_MostHandOvers = 0;
    }
    [[nodiscard]] std::size_t MostTriangles() const { return m_MostTriangles; }
    [[nodiscard]] std::size_t MostHandOvers() const { return m_MostHandOvers; }
    [[nodiscard]] std::size_t MostDrawCalls() const { return m_MostDrawCalls; }
    [[nodiscard]] std::size_t MostSceneDrawCalls() const { return m_MostSceneDrawCalls; }
    [[nodiscard]] std::size_t MostUiDrawCalls() const { return m_MostUiDrawCalls; }

private:
    engine::Window& m_Window;
    engine::FrameDrawer& m_Drawer;
    Tallowgate::GameSession& m_Session;
    std::size_t m_MostDrawCalls = 0;
    std::size_t m_MostSceneDrawCalls = 0;
    std::size_t m_MostUiDrawCalls = 0;
    std::size_t m_MostTriangles = 0;
    std::size_t m_MostHandOvers = 0;
    double m_TraceOverMs = -1.0;  // none: no trace
    std::size_t m_FrameIndex = 0;
};

void BM_HeaviestLevelFiveGunsDrawn(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY: run under xvfb-run to draw");
        return;
    }
    engine::WindowSettings settings;
    settings.Width = k_Width;
    settings.Height = k_Height;
    settings.Resizable = false;
    settings.VSync = false;  // measure the frame, not the display
    const std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    const std::unique_ptr<engine::FrameDrawer> drawer = window ? engine::FrameDrawer::Create() : nullptr;
    if (!drawer) {
        state.SkipWithError("no window with a GL 3.3 context");
        return;
    }
    bench::HeaviestLevelPlay play(bench::LevelScenario{true, 2});
    if (!play.Error().empty()) {
        state.SkipWithError(play.Error().c_str());
        return;
    }
    state.SetLabel(play.Level().Name);
    drawer->LoadEnvironment(play.Session().World());
    DrawnFrame frame(*window, *drawer, play.Session());

    spdlog::info("LevelRenderBench: first run (unmeasured) of {}", play.Level().Name);
    const bench::RunFigures first = play.PlayOneRun(frame, nullptr);
    if (!first.Ended) {
        state.SkipWithError(play.Session().Failed() ? "the session failed (see the log)" : "the first run did not end");
        return;
    }
    spdlog::info("LevelRenderBench: first run ended after {} frames; measuring", first.Frames);
    frame.ResetCounts();
    bench::FrameRecorder recorder;
    bench::RunFigures last;
    int mostGuns = 0;
    double endMs = 0.0;
    for (auto _ : state) {
        for (int run = 0; run < k_RunsPerIteration; ++run) {
            int gunsCarried = 0;
            last = play.PlayOneRun(frame, &recorder, &gunsCarried);
            if (!last.Ended) {
                state.SkipWithError("a measured run did not end");
                return;
            }
            mostGuns = std::max(mostGuns, gunsCarried);
            endMs = std::max(endMs, last.End.Ms);
            spdlog::info("LevelRenderBench: run of {} frames with {} guns at the end, p99 so far {:.2f} ms",
                         last.Frames, gunsCarried, bench::Percentile(recorder.FrameMs(), 0.99));
        }
    }
    recorder.Report(state);
    double total = 0.0;
    for (const double ms : recorder.FrameMs()) {
        total += ms;
    }
    state.counters["fps"] = total > 0.0 ? 1000.0 * static_cast<double>(recorder.FrameMs().size()) / total : 0.0;
    state.counters["draw_calls"] = static_cast<double>(frame.MostDrawCalls());
    state.counters["scene_draw_calls"] = static_cast<double>(frame.MostSceneDrawCalls());
    state.counters["ui_draw_calls"] = static_cast<double>(frame.MostUiDrawCalls());
    state.counters["triangles"] = static_cast<double>(frame.MostTriangles());
    state.counters["hand_overs"] = static_cast<double>(frame.MostHandOvers());
    state.counters["frames_per_run"] = static_cast<double>(recorder.Frames()) / k_RunsPerIteration;
    state.counters["run_end_ms"] = endMs;
    state.counters["guns_at_end"] = static_cast<double>(mostGuns);
    state.counters["bonus_rows_passed"] = play.BonusRowsOfLastRun();
}
BENCHMARK(BM_HeaviestLevelFiveGunsDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
