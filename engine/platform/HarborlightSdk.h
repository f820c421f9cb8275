// Our stand-in for the publisher's analytics SDK: it reports ready on the frame after it was
// initialised and appends each level report as one JSON line to "analytics.jsonl" in the
// data folder. One per process, like the real SDK.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

class HarborlightSdk {
public:
    [[nodiscard]] static HarborlightSdk& Instance();

    // Where analytics.jsonl is written; without a folder reports are only logged.
    void SetDataFolder(std::filesystem::path folder) { m_Folder = std::move(folder); }
    // Called once, on the frame after Initialize.
    void AddReadyListener(std::function<void()> listener);
    // Starts the SDK in `world`: the ready listeners run on its next frame. A second call
    // while one is pending is ignored.
    void Initialize(World& world);
    void LevelStarted(int level);
    void LevelCompleted(int level);

    // Forgets listeners and pending state (tests, and a world that is torn down).
    void Reset();
    [[nodiscard]] const std::filesystem::path& ReportFile() const { return m_ReportFile; }

private:
    void Report(const char* event, int level);
    void FireReady();

    std::filesystem::path m_Folder;
    std::filesystem::path m_ReportFile;
    std::vector<std::function<void()>> m_ReadyListeners;
    bool m_Pending = false;
    unsigned m_Generation = 0;  // a Reset drops a ready call still in flight
};

}  // namespace engine
