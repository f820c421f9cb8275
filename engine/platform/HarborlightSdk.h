// Our stand-in for the publisher's analytics SDK: it reports ready on the frame after it was
// initialised and appends each level report as one JSON line to "analytics.jsonl" in the
// world's data folder. A world owns one (world.Services()); it goes with its world.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace engine {

class World;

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
    void LevelCompleted(int level);

    // The file the reports go to: analytics.jsonl in the world's data folder; empty (reports
    // only logged) while the world has no data folder.
    [[nodiscard]] std::filesystem::path ReportFile() const;

private:
    void Report(const char* event, int level);
    void FireReady();

    World& m_World;
    std::vector<std::function<void()>> m_ReadyListeners;
    bool m_Pending = false;
};

}  // namespace engine
