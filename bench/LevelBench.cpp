// The heaviest shipped level (the most placed objects), played headless the way
// `tallowgate --level-test N --headless` plays it (set up by support/HeaviestLevelPlay): the
// game's own frame (GameSession::Frame at the fixed headless step) and the level-run harness
// steering through the pointer along the level's path of the shipped-levels test. A run lasts
// until it ends, however it ends (off the far end of the track, or through whatever else the
// level's end brings: a block of the bonus zone, the prize), and the harness builds the level
// again.
//
// The first run is played unmeasured (every template built once, every pool and list at its
// peak); each benchmark iteration then plays the same level again, one whole run, timing each
// frame. The frame that ends a run and builds the level afresh is reported on its own
// with the new level's first frame, in which its markers lay themselves out (run_end_ms,
// run_end_allocs), so that frame_ms_p50, frame_ms_p99 and allocs_per_frame are
// those of play. The second case plays the same level as a strong player does (five guns deep
// into the bonus zone). Run it on the two measuring cores, one at a time:
//   taskset -c 0,1 build/release/bench/LevelBench
#include "support/FrameStats.h"
#include "support/HeaviestLevelPlay.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

void PlayHeaviestLevel(benchmark::State& state, const bench::LevelScenario& scenario)
{
    bench::HeaviestLevelPlay play(scenario);
    if (!play.Error().empty()) {
        state.SkipWithError(play.Error().c_str());
        return;
    }
    state.SetLabel(play.Level().Name);
    Tallowgate::GameSession& session = play.Session();
    const auto frame = [&session] { session.Frame(Tallowgate::GameSession::k_FixedStep); };

    bench::FrameRecorder cold;
    const bench::RunFigures first = play.PlayOneRun(frame, &cold);
    if (!first.Ended) {
        state.SkipWithError(session.Failed() ? "the session failed (see the log)" : "the first run did not end");
        return;
    }
    spdlog::info("LevelBench: first run, {} frames, {:.2f} allocations a frame", first.Frames,
                 static_cast<double>(cold.Allocations()) / static_cast<double>(cold.Frames()));
    int gunsCarried = 0;  // by the runner at the end of each warm run (five after the zone when strong)

    bench::FrameRecorder warm;
    bench::RunFigures last;
    double endMs = 0.0;
    std::uint64_t endAllocations = 0;
    for (auto _ : state) {
        last = play.PlayOneRun(frame, &warm, &gunsCarried);
        if (!last.Ended) {
            state.SkipWithError("a warm run did not end");
            return;
        }
        endMs = std::max(endMs, last.End.Ms);
        endAllocations = std::max(endAllocations, last.End.Allocations);
    }
    warm.Report(state);
    state.counters["frames_per_run"] = static_cast<double>(last.Frames);
    state.counters["objects"] = static_cast<double>(play.Objects());
    state.counters["cold_allocs_per_frame"] =
        static_cast<double>(cold.Allocations()) / static_cast<double>(std::max<std::uint64_t>(cold.Frames(), 1));
    state.counters["run_end_ms"] = endMs;
    state.counters["run_end_allocs"] = static_cast<double>(endAllocations);
    state.counters["guns_at_end"] = static_cast<double>(gunsCarried);
    state.counters["bonus_rows_passed"] = play.BonusRowsOfLastRun();
}

void BM_HeaviestLevel(benchmark::State& state)
{
    PlayHeaviestLevel(state, bench::LevelScenario{});
}
BENCHMARK(BM_HeaviestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HeaviestLevelFiveGuns(benchmark::State& state)
{
    PlayHeaviestLevel(state, bench::LevelScenario{true, 2});
}
BENCHMARK(BM_HeaviestLevelFiveGuns)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
