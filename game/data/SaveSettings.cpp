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
    // The cast comes first because plain char may be signed: byte 0xC3 would then be -61 and pass
    // a bare "< 0x80" test.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An empty result means no problem. Length is tested before the alphabet, so a value wrong in both
// ways is reported for its length: 15 characters against 16 give "SaveIV has 15 characters,
// expected 16".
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

std::string ReadString(const nlohmann::json& settings, const char* name, const std::string& file)
{
    const auto member = settings.find(name);
    // A missing member and one of another type, such as a number or null, end in the same message.
    // The type test keeps get() from throwing a JSON exception of its own.
    if (member == settings.end() || !member->is_string()) {
        throw SaveFormatError(file + " has no text member \"" + name + "\"");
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
    return Parse(text, "settings file '" + path.string() + "'");
}

SaveSettings SaveSettings::Parse(std::string_view text, const std::string& file)
{
    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw SaveFormatError(file + " is not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is refused as out of range, not as a
        // parse error; it must not end the game either.
        throw SaveFormatError(file + " is not valid JSON (" + e.what() + ")");
    }
    // Valid JSON such as "[]" or "5" gets this far; without this test the message would blame a
    // missing member.
    if (!settings.is_object()) {
        throw SaveFormatError(file + " is not a JSON object");
    }
    // Braced initialisers run left to right, so SaveKey is the one reported when both members are
    // missing.
    SaveSettings result{ReadString(settings, "SaveKey", file), ReadString(settings, "SaveIV", file)};
    if (const std::string problem = result.Problem(); !problem.empty()) {
        throw SaveFormatError(file + ": " + problem);
    }
    return result;
}

std::string SaveSettings::CheckFile(const std::filesystem::path& path, const std::string& file)
{
    std::string text;
    if (const engine::FileResult read = engine::AtomicFile::ReadAll(path, text); !read.Ok) {
        return file + ": cannot be read (it holds the save key and IV)";
    }
    // Parse runs here for its exceptions alone; the settings it returns are dropped. It turns JSON
    // exceptions into SaveFormatError, so this one catch also covers malformed JSON.
    try {
        (void)Parse(text, file);
    } catch (const SaveFormatError& e) {
        return e.what();
    }
    return {};
}

std::string SaveSettings::Problem() const
{
    std::string problem = LengthProblem("SaveKey", SaveKey, k_KeyLength);
    // One problem is reported at a time: a bad key hides a bad IV until the key is right.
    return problem.empty() ? LengthProblem("SaveIV", SaveIV, k_IVLength) : problem;
}

}  // namespace Tallowgate
