/*
 * Sets up spdlog's output and copies messages into memory while a capture object lives. The
 * capture adds its own sink to the default logger beside those already there, which go on writing.
 * That sink appends text and level to two parallel vectors, which the queries then search.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>  // Required for: the capturing sink

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {

// Named, not anonymous: the capture's inner state holds one.
namespace log_detail {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;
    std::vector<spdlog::level::level_enum> levels;  // the level of each line

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        // The payload is only a view of the message, so it is copied; being the raw text, it lacks
        // the pattern's time and level.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
        levels.push_back(msg.level);
    }
    void flush_() override {}
};

}  // namespace log_detail

using log_detail::CaptureSink;

void InitLog(spdlog::level::level_enum level)
{
    spdlog::set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    spdlog::set_level(level);
}

struct LogCapture::Impl {
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
};

LogCapture::LogCapture() : m_Impl(new Impl)
{
    spdlog::default_logger()->sinks().push_back(m_Impl->sink);
}

LogCapture::~LogCapture()
{
    auto& sinks = spdlog::default_logger()->sinks();
    // Takes out this capture's sink alone, so other captures alive at the time keep collecting.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_Impl->sink), sinks.end());
    delete m_Impl;
}

std::vector<std::string> LogCapture::Lines() const
{
    return m_Impl->sink->lines;
}

bool LogCapture::Contains(const std::string& text) const
{
    return Count(text) > 0;
}

int LogCapture::Count(const std::string& text) const
{
    const auto& lines = m_Impl->sink->lines;
    // Counts lines, not occurrences: a line holding `text` twice adds one.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

std::vector<std::string> LogCapture::At(spdlog::level::level_enum level) const
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < m_Impl->sink->lines.size(); ++i) {
        if (m_Impl->sink->levels[i] == level) {
            found.push_back(m_Impl->sink->lines[i]);
        }
    }
    return found;
}

void LogCapture::Clear()
{
    // Both vectors are emptied together, since At() pairs them by index.
    m_Impl->sink->lines.clear();
    m_Impl->sink->levels.clear();
}

}  // namespace engine
