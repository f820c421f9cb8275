// Reading and checking the save cipher settings.
#include "game/data/SaveSettings.h"

#include "engine/core/AtomicFile.h"
#include "game/data/SaveFormatError.h"

#include <algorithm>
#include <nlohmann/json.hpp>  // Required for: the settings file is a JSON object

namespace Tallowgate {

namespace {

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string LengthProblem(const char* name, const std::string& value, std::size_t length)
{
    if (value.size() != length) {
        return std::string(name) + " has " + std::to_string(value.size()) + " characters, expected " +
               std::to_string(length);
    }
    if (!IsAscii(value)) {
        return std::string(name) + " holds characters outside ASCII";
    }
    return {};
}

std::string ReadString(const nlohmann::json& settings, const char* name, const std::filesystem::path& path)
{
    const auto member = settings.find(name);
    if (member == settings.end() || !member->is_string()) {
        throw SaveFormatError("settings file '" + path.string() + "' has no text member \"" + name + "\"");
    }
    return member->get<std::string>();
}

}  // namespace

SaveSettings SaveSettings::LoadFromFile(const std::filesystem::path& path)
{
    std::string text;
    if (const engine::FileResult read = engine::AtomicFile::ReadAll(path, text); !read.Ok) {
        throw SaveFormatError(read.Error);
    }
    const nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
    if (!settings.is_object()) {
        throw SaveFormatError("settings file '" + path.string() + "' is not a JSON object");
    }
    SaveSettings result{ReadString(settings, "SaveKey", path), ReadString(settings, "SaveIV", path)};
    if (const std::string problem = result.Problem(); !problem.empty()) {
        throw SaveFormatError("settings file '" + path.string() + "': " + problem);
    }
    return result;
}

std::string SaveSettings::Problem() const
{
    std::string problem = LengthProblem("SaveKey", SaveKey, k_KeyLength);
    return problem.empty() ? LengthProblem("SaveIV", SaveIV, k_IVLength) : problem;
}

}  // namespace Tallowgate
