// Reading, checking and writing the stored window placement.
#include "engine/platform/WindowPlacement.h"

#include <nlohmann/json.hpp>  // Required for: the file is a JSON object
#include <spdlog/spdlog.h>

#include <algorithm>
#include <system_error>

namespace engine {

namespace {

// The whole number in `object[key]` within [low, high]; none (and `problem` set) otherwise.
std::optional<int> ReadWhole(const nlohmann::json& object, const char* key, int low, int high, std::string& problem)
{
    const auto member = object.find(key);
    if (member == object.end()) {
        problem = std::string(key) + ": missing";
        return std::nullopt;
    }
    // A number written as 540.0 is stored as a float and refused, because only integers pass the
    // first test. The range is compared in 64 bits, so 5000000000 is refused here, before the cast
    // to int below could cut it down to some other value.
    if (!member->is_number_integer() || member->get<std::int64_t>() < low || member->get<std::int64_t>() > high) {
        problem = std::string(key) + ": expected a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ", found " + member->dump();
        return std::nullopt;
    }
    return static_cast<int>(member->get<std::int64_t>());
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::Read(const std::filesystem::path& file)
{
    std::error_code ec;
    // symlink_status looks at the path itself and does not follow a link, so a link whose target
    // is gone still counts as present and goes on to ReadAll. With `ec` passed in, a failed lookup
    // does not throw.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return std::nullopt;  // the first start: nothing remembered yet
    }
    std::string text;
    if (const FileResult read = AtomicFile::ReadAll(file, text, 64 * 1024); !read.Ok) {
        spdlog::warn("Window placement: {}; the window opens at its default place", read.Error);
        return std::nullopt;
    }
    std::string problem;
    std::optional<WindowPlacement> placement = Parse(text, problem);
    if (!placement) {
        spdlog::warn("Window placement: \"{}\": {}; the window opens at its default place", file.string(), problem);
    }
    return placement;
}

std::optional<WindowPlacement> WindowPlacement::Parse(std::string_view text, std::string& problem)
{
    // With exceptions switched off, malformed text gives a discarded value. That is not an object
    // either, so the one check below covers both broken syntax and valid JSON of another kind,
    // such as an array.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (!object.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    WindowPlacement placement;
    // Each member is read only if the one before it was good, so `problem` names the first bad one
    // and a set `height` proves that all four are set. With X good and Y absent, the text is "Y:
    // missing" and the other two are never looked at.
    const std::optional<int> x = ReadWhole(object, "X", -k_MaxOffset, k_MaxOffset, problem);
    const std::optional<int> y = x ? ReadWhole(object, "Y", -k_MaxOffset, k_MaxOffset, problem) : std::nullopt;
    const std::optional<int> width = y ? ReadWhole(object, "Width", 1, k_MaxSide, problem) : std::nullopt;
    const std::optional<int> height = width ? ReadWhole(object, "Height", 1, k_MaxSide, problem) : std::nullopt;
    if (!height) {
        return std::nullopt;
    }
    placement.Position = {*x, *y};
    placement.Size = {*width, *height};
    // Unlike the four numbers this member may be absent, which leaves the default of false;
    // present with another type, it refuses the whole placement.
    if (const auto fullscreen = object.find("Fullscreen"); fullscreen != object.end()) {
        if (!fullscreen->is_boolean()) {
            problem = "Fullscreen: expected true or false, found " + fullscreen->dump();
            return std::nullopt;
        }
        placement.Fullscreen = fullscreen->get<bool>();
    }
    return placement;
}

bool WindowPlacement::IsOnScreen(std::span<const DisplayArea> displays) const
{
    const glm::ivec2 gripMin = Position;
    const glm::ivec2 gripMax = Position + glm::ivec2(Size.x, std::min(Size.y, k_GripHeight));
    const int needWidth = std::min(Size.x, k_GripWidth);
    return std::any_of(displays.begin(), displays.end(), [&](const DisplayArea& display) {
        const glm::ivec2 overlapMin = glm::max(gripMin, display.Position);
        const glm::ivec2 overlapMax = glm::min(gripMax, display.Position + display.Size);
        // The strip must fit a single display; overlaps with neighbours are not added up. On a
        // display spanning 0..1920, a 540 wide window at x = 1856 overlaps by 64 and passes, while
        // at x = 1900 it has only 20 and fails. The full strip height is needed, so y = -10 fails
        // with 22 of 32. A strip beside the display gives a negative overlap and fails too.
        return overlapMax.x - overlapMin.x >= needWidth && overlapMax.y - overlapMin.y >= gripMax.y - gripMin.y;
    });
}

std::string WindowPlacement::ToText() const
{
    // The keys must stay the same as those Parse looks up. The ordered type writes them in this
    // order instead of sorting them.
    const nlohmann::ordered_json object = {{"X", Position.x},           {"Y", Position.y},
                                           {"Width", Size.x},           {"Height", Size.y},
                                           {"Fullscreen", Fullscreen}};
    return object.dump(2) + "\n";
}

FileResult WindowPlacement::Write(const std::filesystem::path& file) const
{
    return AtomicFile::Write(file, ToText());
}

}  // namespace engine
