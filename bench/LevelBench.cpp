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
// with the new level's first frame, in which its markers lay themselves out (run_end_ms,
// run_end_allocs), so that frame_ms_p50, frame_ms_p99 and allocs_per_frame are
// those of play. The second case plays the same level as a strong player does: the last gun of the
// table and magazines small enough that the path's cartridges fill five, so five guns leave the
// reload zone and shoot deep into the bonus zone (a copy of the content with that one level value
// changed; the shipped files are never touched). Run it on the two measuring cores, one at a time:
//   taskset -c 0,1 build/release/bench/LevelBench
#include "game/core/GameSession.h"
#include "game/data/DataManager.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelRef.h"
#include "game/level/LevelRun.h"
#include "game/level/RunnerLevelManager.h"
#include "game/runner/PlayerController.h"

#include "support/FrameStats.h"
#include "tests/support/ShippedLevelPaths.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
    explicit ScratchSaves(const std::string& use)
        : m_Root(fs::temp_directory_path() / ("tg-levelbench-" + std::to_string(::getpid()) + "-" + use))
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
    // The frame that ended the run and built the level again, with the new level's first frame.
    bench::FrameRecorder::Measured End;
};

// Plays frames until the harness starts the next run. Every frame of play goes to `recorder`
// (when given); the frame in which the run ends is returned apart.
RunFigures PlayOneRun(Tallowgate::GameSession& session, const Tallowgate::RunnerLevelManager& harness,
                      bench::FrameRecorder* recorder, int* gunsCarried = nullptr)
{
    RunFigures run;
    const int restarts = harness.Restarts();
    const auto frame = [&session] { session.Frame(Tallowgate::GameSession::k_FixedStep); };
    while (run.Frames < k_MaxRunFrames && !session.Failed()) {
        if (const Tallowgate::PlayerController* runner = Tallowgate::PlayerController::Instance();
            runner && gunsCarried) {
            *gunsCarried = static_cast<int>(runner->PlayerGuns().size());
        }
        const bench::FrameRecorder::Measured measured = bench::FrameRecorder::Measure(frame);
        ++run.Frames;
        if (harness.Restarts() != restarts) {
            // The new level's first frame belongs to its building: its markers lay themselves out
            // then (the bonus zone makes its rows of blocks).
            const bench::FrameRecorder::Measured start = bench::FrameRecorder::Measure(frame);
            run.Ended = true;
            run.End = measured;
            run.End.Ms += start.Ms;
            run.End.Allocations += start.Allocations;
            return run;
        }
        if (recorder) {
            recorder->Add(measured);
        }
    }
    return run;
}

// How the level is played: as shipped with the first gun, or strong (see the top of the file).
struct Scenario {
    bool Strong = false;
    int MagazineSize = 0;  // the strong run's magazines: the path's cartridges fill five of them
    int GunId = 0;         // the strong run's gun
};

// The shipped content copied into the scratch folder with the heaviest level's magazine size
// changed; empty (logged) when it cannot be made.
fs::path StrongContent(const fs::path& scratch, const std::string& levelName, int magazineSize)
{
    const fs::path root = scratch / "assets";
    std::error_code ec;
    fs::copy(Tallowgate::GameSession::DefaultAssetsFolder(), root, fs::copy_options::recursive, ec);
    const fs::path file = root / "levels" / (levelName + ".json");
    nlohmann::ordered_json level;
    if (std::ifstream in(file); !ec && in) {
        level = nlohmann::ordered_json::parse(in, nullptr, false);
    }
    if (ec || !level.is_object()) {
        spdlog::error("LevelBench: could not copy the content with {} readable ({})", file.string(),
                      ec ? ec.message() : "not a JSON object");
        return {};
    }
    level["ReloadBulletCount"] = magazineSize;
    std::ofstream(file) << level.dump(2) << '\n';
    return root;
}

// The last gun of the gun table (the strongest), or 0.
int LastGunId()
{
    const Tallowgate::DataManager* data = Tallowgate::DataManager::Instance();
    int last = 0;
    if (data) {
        for (const int id : data->Tables().AllGunIds()) {
            last = std::max(last, id);
        }
    }
    return last;
}

void PlayHeaviestLevel(benchmark::State& state, const Scenario& scenario)
{
    ScratchSaves saves(scenario.Strong ? "strong" : "shipped");
    fs::path assets = Tallowgate::GameSession::DefaultAssetsFolder();
    if (scenario.Strong) {
        // The heaviest level is found from the shipped lists first, in a session of its own.
        std::string name;
        {
            ScratchSaves probe("probe");
            Tallowgate::GameSession look({assets, probe.Root(), 1, "LevelTest", false});
            const Tallowgate::LevelLoader* loader = look.Boot() ? Tallowgate::LevelLoader::Existing() : nullptr;
            const std::optional<Heaviest> found = loader ? FindHeaviest(*loader) : std::nullopt;
            name = found ? found->Level->Name : "";
        }
        assets = name.empty() ? fs::path() : StrongContent(saves.Root(), name, scenario.MagazineSize);
        if (assets.empty()) {
            state.SkipWithError("the strong run's content could not be made (see the log)");
            return;
        }
    }
    Tallowgate::GameSession session({assets, saves.Root() / "saves", 1, "LevelTest", false});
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
        if (scenario.Strong) {
            store->GetGunBuildSaveData().CurrentGunId = LastGunId();  // before the harness builds the gun
        }
    }
    const Tallowgate::LevelRun* levelRun =
        Tallowgate::LevelRun::Attach(session.World(), level.Number, support::ScriptOf(level.Path));
    if (!levelRun) {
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
    int gunsCarried = 0;  // by the runner at the end of each warm run (five after the zone when strong)

    bench::FrameRecorder warm;
    RunFigures last;
    double endMs = 0.0;
    std::uint64_t endAllocations = 0;
    for (auto _ : state) {
        last = PlayOneRun(session, harness, &warm, &gunsCarried);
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
    state.counters["guns_at_end"] = static_cast<double>(gunsCarried);
    // How deep into the bonus zone the last whole run got (the lap before the one under way).
    const std::vector<Tallowgate::LevelRun::Lap>& laps = levelRun->Laps();
    state.counters["bonus_rows_passed"] = laps.size() >= 2 ? laps[laps.size() - 2].BonusRowsPassed : 0;
}

void BM_HeaviestLevel(benchmark::State& state)
{
    PlayHeaviestLevel(state, Scenario{});
}
BENCHMARK(BM_HeaviestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HeaviestLevelFiveGuns(benchmark::State& state)
{
    PlayHeaviestLevel(state, Scenario{true, 2, 0});
}
BENCHMARK(BM_HeaviestLevelFiveGuns)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
