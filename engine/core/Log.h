// Log lines of the engine and the game go through spdlog. This module sets up the sinks
// once and lets tests capture what was logged.
#pragma once

#include <spdlog/spdlog.h>  // Required for: the logging calls used everywhere

#include <string>
#include <vector>

namespace engine {

// Sets the log pattern and level once per process; safe to call again.
void InitLog(spdlog::level::level_enum level = spdlog::level::info);

// Collects every line logged while it lives (tests use it to check messages).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every captured message text, oldest first, without level or time.
    [[nodiscard]] std::vector<std::string> Lines() const;
    // True when some captured message contains `text`.
    [[nodiscard]] bool Contains(const std::string& text) const;
    // How many captured messages contain `text`.
    [[nodiscard]] int Count(const std::string& text) const;
    // The captured messages of one level ("the errors"), oldest first.
    [[nodiscard]] std::vector<std::string> At(spdlog::level::level_enum level) const;
    [[nodiscard]] std::vector<std::string> Errors() const { return At(spdlog::level::err); }
    [[nodiscard]] std::vector<std::string> Warnings() const { return At(spdlog::level::warn); }
    void Clear();

private:
    struct Impl;
    Impl* m_Impl;
};

}  // namespace engine
