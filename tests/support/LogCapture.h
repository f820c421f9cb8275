// Keeps the log lines written while it lives (warnings and errors), so a test can check what
// the game said about bad content, and that it said nothing.
#pragma once

#include <spdlog/common.h>

#include <memory>
#include <string>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The error lines so far, in order.
    [[nodiscard]] std::vector<std::string> Errors() const;
    // The warning lines so far, in order.
    [[nodiscard]] std::vector<std::string> Warnings() const;

private:
    struct Line {
        spdlog::level::level_enum Level;
        std::string Text;
    };
    [[nodiscard]] std::vector<std::string> At(spdlog::level::level_enum level) const;

    std::shared_ptr<std::vector<Line>> m_Lines;
    std::shared_ptr<spdlog::sinks::sink> m_Sink;
};

}  // namespace support
