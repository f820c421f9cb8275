// The heaviest shipped level (the most placed objects), played headless the way
// `tallowgate --level-test N --headless` plays it: the level-test scene, the game's own frame
// (GameSession::Frame at the fixed headless step) and the level-run harness steering through the
// pointer along the level's path of the shipped-levels test. A run lasts until it ends, however
// it ends (off the far end of the track, or through whatever else the level's end brings: a
// block of the bonus zone, the prize), and the harness builds the level again.
//
// The first run is played unmeasured (every template built once, every pool and list at its
// peak); each benchmark iteration then plays the same level again, one whole run, timing each
// frame. The frame that ends a run and builds the level afresh is reported on its own
// (run_end_ms, run_end_allocs), so that frame_ms_p50, frame_ms_p99 and allocs_per_frame are
// those of play. Run it on the two measuring cores, one at a time:
//   taskset -c 0,1 build/release/bench/LevelBench
#include "game/core/GameSession.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelRef.h"
#include "game/level/LevelRun.h"
#include "game/level/RunnerLevelManager.h"

#include "support/FrameStats.h"
#include "tests/support/ShippedLevelPaths.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A run that has not ended after this many frames (three minutes of play) is stuck.
constexpr int k_MaxRunFrames = 60 * 180;

struct Heaviest {
    const support::ShippedLevel* Level = nullptr;
    std::size_t Objects = 0;
    float Length = 0.0f;
};

// The shipped level with the most placed objects (the longer one of a tie), as the loader's level
// lists read them; no level when a list lacks one of the table's levels.
std::optional<Heaviest> FindHeaviest(const Tallowgate::LevelLoader& loader)
{
    std::optional<Heaviest> heaviest;
    for (const support::ShippedLevel& level : support::ShippedLevels()) {
        const std::vector<Tallowgate::LevelRef>& list = level.Special ? loader.SpecialLevels() : loader.AllLevels();
        const auto at = static_cast<std::size_t>(level.Number - 1);
        if (at >= list.size() || !list[at] || list[at].Name != level.Name) {
            spdlog::error("LevelBench: {} is not number {} of the loader's {} levels", level.Name, level.Number,
                          level.Special ? "special" : "regular");
            return std::nullopt;
        }
        const Tallowgate::LevelDefinition& definition = *list[at].Definition;
        const std::size_t objects = definition.Spawnables.size();
        if (!heaviest || objects > heaviest->Objects ||
            (objects == heaviest->Objects && definition.LevelLength > heaviest->Length)) {
            heaviest = Heaviest{&level, objects, definition.LevelLength};
        }
    }
    return heaviest;
}

// A save folder of its own, removed when done: the benchmark never touches the player's saves.
class ScratchSaves {
public:
    ScratchSaves() : m_Root(fs::temp_directory_path() / ("tg-levelbench-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_Root);
    }
    ~ScratchSaves()
    {
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }
    ScratchSaves(const ScratchSaves&) = delete;
    ScratchSaves& operator=(const ScratchSaves&) = delete;
    [[nodiscard]] const fs::path& Root() const { return m_Root; }

private:
    fs::path m_Root;
};

struct RunFigures {
    bool Ended = false;
    int Frames = 0;
    bench::FrameRecorder::Measured End;  // the frame that ended the run and built the level again
};

// Plays frames until the harness starts the next run. Every frame of play goes to `recorder`
// (when given); the frame in which the run ends is returned apart.
RunFigures PlayOneRun(Tallowgate::GameSession& session, const Tallowgate::RunnerLevelManager& harness,
                      bench::FrameRecorder* recorder)
{
    RunFigures run;
    const int restarts = harness.Restarts();
    const auto frame = [&session] { session.Frame(Tallowgate::GameSession::k_FixedStep); };
    while (run.Frames < k_MaxRunFrames && !session.Failed()) {
        const bench::FrameRecorder::Measured measured = bench::FrameRecorder::Measure(frame);
        ++run.Frames;
        if (harness.Restarts() != restarts) {
            run.Ended = true;
            run.End = measured;
            return run;
        }
        if (recorder) {
            recorder->Add(measured);
        }
    }
    return run;
}

void BM_HeaviestLevel(benchmark::State& state)
{
    ScratchSaves saves;
    Tallowgate::GameSession session({Tallowgate::GameSession::DefaultAssetsFolder(), saves.Root(), 1, "LevelTest", false});
    if (!session.Boot()) {
        state.SkipWithError("the level-test scene did not boot (see the log)");
        return;
    }
    Tallowgate::LevelLoader* loader = Tallowgate::LevelLoader::Existing();
    const std::optional<Heaviest> heaviest = loader ? FindHeaviest(*loader) : std::nullopt;
    if (!heaviest) {
        state.SkipWithError("no level loader with the shipped levels in the level-test scene");
        return;
    }
    const support::ShippedLevel& level = *heaviest->Level;
    spdlog::info("LevelBench: the heaviest shipped level is {} ({} placed objects, {} long)", level.Name,
                 heaviest->Objects, heaviest->Length);
    state.SetLabel(level.Name);
    if (level.Special) {
        loader->SetAllLevels(loader->SpecialLevels());  // the harness plays regular levels
    }
    // Past the first run, whose reward is fixed: the pickups pay as on any later run.
    if (Tallowgate::SaveManager* store = Tallowgate::SaveManager::Instance()) {
        store->GetPlayerSaveData().GameLevel = 2;
    }
    if (!Tallowgate::LevelRun::Attach(session.World(), level.Number, support::ScriptOf(level.Path))) {
        state.SkipWithError("the level run could not be attached (see the log)");
        return;
    }
    session.Frame(Tallowgate::GameSession::k_FixedStep);  // the harness starts
    const auto harnesses = session.World().FindObjectsOfType<Tallowgate::RunnerLevelManager>();
    if (harnesses.empty()) {
        state.SkipWithError("the level-test scene has no RunnerLevelManager");
        return;
    }
    const Tallowgate::RunnerLevelManager& harness = *harnesses.front();

    bench::FrameRecorder cold;
    const RunFigures first = PlayOneRun(session, harness, &cold);
    if (!first.Ended) {
        state.SkipWithError(session.Failed() ? "the session failed (see the log)" : "the first run did not end");
        return;
    }
    spdlog::info("LevelBench: first run, {} frames, {:.2f} allocations a frame", first.Frames,
                 static_cast<double>(cold.Allocations()) / static_cast<double>(cold.Frames()));

    bench::FrameRecorder warm;
    RunFigures last;
    double endMs = 0.0;
    std::uint64_t endAllocations = 0;
    for (auto _ : state) {
        last = PlayOneRun(session, harness, &warm);
        if (!last.Ended) {
            state.SkipWithError("a warm run did not end");
            return;
        }
        endMs = std::max(endMs, last.End.Ms);
        endAllocations = std::max(endAllocations, last.End.Allocations);
    }
    warm.Report(state);
    state.counters["frames_per_run"] = static_cast<double>(last.Frames);
    state.counters["objects"] = static_cast<double>(heaviest->Objects);
    state.counters["cold_allocs_per_frame"] =
        static_cast<double>(cold.Allocations()) / static_cast<double>(std::max<std::uint64_t>(cold.Frames(), 1));
    state.counters["run_end_ms"] = endMs;
    state.counters["run_end_allocs"] = static_cast<double>(endAllocations);
}
BENCHMARK(BM_HeaviestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
