#include "engine/platform/HarborlightSdk.h"

#include "engine/scene/World.h"
#include "engine/time/Task.h"

#include "engine/core/OrderedJson.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <fstream>

namespace engine {

namespace {
constexpr const char* k_ReportFileName = "analytics.jsonl";

Task OnNextFrame(std::function<void()> action)
{
    co_await NextFrame();
    action();
}
}  // namespace

HarborlightSdk& HarborlightSdk::Instance()
{
    static HarborlightSdk sdk;
    return sdk;
}

void HarborlightSdk::AddReadyListener(std::function<void()> listener)
{
    m_ReadyListeners.push_back(std::move(listener));
}

void HarborlightSdk::Initialize(World& world)
{
    if (m_Pending) {
        spdlog::info("Harborlight: already initialising");
        return;
    }
    m_Pending = true;
    spdlog::info("Harborlight: initialised");
    world.GetTasks().Start(OnNextFrame([this, generation = m_Generation] {
        if (generation == m_Generation) {
            FireReady();
        }
    }));
}

void HarborlightSdk::FireReady()
{
    m_Pending = false;
    spdlog::info("Harborlight: ready");
    // Copy: a listener may add another.
    const auto listeners = m_ReadyListeners;
    for (const auto& listener : listeners) {
        listener();
    }
}

void HarborlightSdk::LevelStarted(int level)
{
    Report("level_started", level);
}

void HarborlightSdk::LevelCompleted(int level)
{
    Report("level_completed", level);
}

void HarborlightSdk::Report(const char* event, int level)
{
    spdlog::info("Harborlight: {} {}", event, level);
    if (m_Folder.empty()) {
        return;
    }
    m_ReportFile = m_Folder / k_ReportFileName;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const nlohmann::ordered_json line = {
        {"event", event},
        {"level", level},
        {"unix_ms", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()},
    };
    std::ofstream out(m_ReportFile, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    if (!out) {
        spdlog::warn("Harborlight: could not append to \"{}\"", m_ReportFile.string());
    }
}

void HarborlightSdk::Reset()
{
    m_ReadyListeners.clear();
    m_Pending = false;
    ++m_Generation;
}

}  // namespace engine
