// Our stand-in for the publisher's analytics SDK: it reports ready on the frame after it was
// initialised and appends each level report as one JSON line to "analytics.jsonl" in the
// world's data folder: the event, the level number, the run's result and the time, e.g.
//   {"event":"level_started","level":3,"result":"started","unix_ms":...}
//   {"event":"level_completed","level":3,"result":"completed","reward":412,"unix_ms":...}
// A world owns one (world.Services()); it goes with its world.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

// How a level ended, as the completion report carries it.
struct LevelResult {
    std::string Outcome = "completed";   // a short word: "completed", "prize", ...
    std::optional<std::int64_t> Reward;  // the run's reward, when the game knows it
};

class HarborlightSdk {
public:
    explicit HarborlightSdk(World& world) : m_World(world) {}
    HarborlightSdk(const HarborlightSdk&) = delete;
    HarborlightSdk& operator=(const HarborlightSdk&) = delete;

    // Called once, on the frame after Initialize.
    void AddReadyListener(std::function<void()> listener);
    // Starts the SDK: the ready listeners run on the world's next frame. A second call while
    // one is pending is ignored.
    void Initialize();
    void LevelStarted(int level);
    void LevelCompleted(int level, const LevelResult& result = {});

    // The file the reports go to: analytics.jsonl in the world's data folder; empty (reports
    // only logged) while the world has no data folder.
    [[nodiscard]] std::filesystem::path ReportFile() const;

private:
    void Report(const char* event, int level, const std::string& result, std::optional<std::int64_t> reward);
    void FireReady();

    World& m_World;
    std::vector<std::function<void()>> m_ReadyListeners;
    bool m_Pending = false;
};

}  // namespace engine
