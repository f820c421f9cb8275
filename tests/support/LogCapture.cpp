/*
 * Hooks an extra sink into spdlog's default logger for the object's lifetime and copies each
 * warning or worse into a list. The list is shared between the sink and the capture, and the query
 * methods filter it by level.
 */
#include "support/LogCapture.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include <functional>
#include <mutex>

namespace support {

namespace {
// Hands each line to a function.
class FunctionSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit FunctionSink(std::function<void(const spdlog::details::log_msg&)> take) : m_Take(std::move(take)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override { m_Take(msg); }
    void flush_() override {}

private:
    std::function<void(const spdlog::details::log_msg&)> m_Take;
};
}  // namespace

LogCapture::LogCapture() : m_Lines(std::make_shared<std::vector<Line>>())
{
    // The lambda holds its own share of the list, so the sink never writes to a freed one. The
    // payload is only a view into the message, hence the copied string.
    m_Sink = std::make_shared<FunctionSink>([lines = m_Lines](const spdlog::details::log_msg& msg) {
        lines->push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    });
    m_Sink->set_level(spdlog::level::warn);
    spdlog::default_logger()->sinks().push_back(m_Sink);
}

LogCapture::~LogCapture()
{
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_Sink), sinks.end());
}

std::vector<std::string> LogCapture::At(spdlog::level::level_enum level) const
{
    std::vector<std::string> found;
    for (const Line& line : *m_Lines) {
        // Matches the level exactly: an error does not turn up among the warnings.
        if (line.Level == level) {
            found.push_back(line.Text);
        }
    }
    return found;
}

std::vector<std::string> LogCapture::Errors() const
{
    return At(spdlog::level::err);
}

std::vector<std::string> LogCapture::Warnings() const
{
    return At(spdlog::level::warn);
}

}  // namespace support
