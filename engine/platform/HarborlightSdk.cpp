/*
 * Logs level events, appends them as JSON lines to a file in the world's data folder, and tells
 * listeners when the SDK is ready. Initialize starts a task in the world that calls FireReady a
 * frame later. Both level calls end in Report, which does not wait for that: an event reported
 * before the SDK is ready is written all the same.
 */
#include "engine/platform/HarborlightSdk.h"

#include "engine/platform/DataFolder.h"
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

// The action is taken by value so that the coroutine keeps its own copy while it waits; a
// reference would dangle once Initialize returns.
Task OnNextFrame(std::function<void()> action)
{
    co_await NextFrame();
    action();
}
}  // namespace

void HarborlightSdk::AddReadyListener(std::function<void()> listener)
{
    m_ReadyListeners.push_back(std::move(listener));
}

void HarborlightSdk::Initialize()
{
    if (m_Pending) {
        spdlog::info("Harborlight: already initialising");
        return;
    }
    m_Pending = true;
    spdlog::info("Harborlight: initialised");
    // The task belongs to the same world as this SDK, so it never outlives it.
    m_World.GetTasks().Start(OnNextFrame([this] { FireReady(); }));
}

void HarborlightSdk::FireReady()
{
    // Cleared before the listeners run, so one that calls Initialize starts a new round instead of
    // being ignored.
    m_Pending = false;
    spdlog::info("Harborlight: ready");
    // Copy: a listener may add another.
    const auto listeners = m_ReadyListeners;
    // A listener added during this loop is not in the copy and first runs after another
    // Initialize.
    for (const auto& listener : listeners) {
        listener();
    }
}

void HarborlightSdk::LevelStarted(int level)
{
    Report("level_started", level, "started", std::nullopt);
}

void HarborlightSdk::LevelCompleted(int level, const LevelResult& result)
{
    Report("level_completed", level, result.Outcome, result.Reward);
}

void HarborlightSdk::Report(const char* event, int level, const std::string& result, std::optional<std::int64_t> reward)
{
    if (reward) {
        spdlog::info("Harborlight: {} {} ({}, reward {})", event, level, result, *reward);
    } else {
        spdlog::info("Harborlight: {} {} ({})", event, level, result);
    }
    // Looked up for each report, so a data folder set later takes effect from the next one.
    const std::filesystem::path file = ReportFile();
    if (file.empty()) {
        return;
    }
    // ordered_json keeps the keys in insertion order, so the reward lands before the time.
    nlohmann::ordered_json line = {{"event", event}, {"level", level}, {"result", result}};
    if (reward) {
        line["reward"] = *reward;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    line["unix_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    // A failed open leaves the stream failed too, so this test also covers a file that could not
    // be opened.
    if (!out) {
        spdlog::warn("Harborlight: could not append the {} report to \"{}\"", event, file.string());
    }
}

std::filesystem::path HarborlightSdk::ReportFile() const
{
    const DataFolder* folder = m_World.Services().Find<DataFolder>();
    return folder && !folder->Path().empty() ? folder->Path() / k_ReportFileName : std::filesystem::path{};
}

}  // namespace engine
