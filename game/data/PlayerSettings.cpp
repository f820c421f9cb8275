// Reading, checking and first writing of the player's settings file. One table of keys
// drives both directions, so the file written and the file read cannot drift apart.
#include "game/data/PlayerSettings.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/PersistentFiles.h"

#include <nlohmann/json.hpp>  // Required for: the settings file is a JSON object
#include <spdlog/spdlog.h>

#include <cmath>
#include <system_error>
#include <variant>

namespace Tallowgate {

namespace {

// The limit given to ReadAll, 65,536 bytes. When that read fails, LoadOrCreate plays with the
// defaults.
constexpr std::size_t k_MaxFileBytes = 64 * 1024;

// One setting: its name in the file and the member it fills. The member's type picks the check in
// ReadKey: a float must be a number from 0 to 1, a bool must be true or false. A new float setting
// added to the table gets that same range.
struct Key {
    const char* Name;
    std::variant<float PlayerSettings::*, bool PlayerSettings::*> Member;
};

const Key k_Keys[] = {
    {"volume", &PlayerSettings::Volume},
    {"muted", &PlayerSettings::Muted},
    {"haptics", &PlayerSettings::Haptics},
};

std::string Quoted(const char* name)
{
    return std::string("\"") + name + "\"";
}

// Reads one key into `settings`; an empty string when it was good (or absent).
std::string ReadKey(const nlohmann::json& object, const Key& key, PlayerSettings& settings)
{
    const auto member = object.find(key.Name);
    if (member == object.end()) {
        return {};
    }
    if (const auto* number = std::get_if<float PlayerSettings::*>(&key.Member)) {
        // What the member holds before reading, which is the default when Parse calls. It is kept
        // and named in the message if the value is rejected.
        const float fallback = settings.**number;
        // The type test must come first, because get<double>() throws on a value such as a string.
        // Both ends are accepted; 1.5 is rejected and not pulled back to 1.
        if (!member->is_number() || !std::isfinite(member->get<double>()) || member->get<double>() < 0.0 ||
            member->get<double>() > 1.0) {
            return Quoted(key.Name) + ": expected a number from 0 to 1, found " + member->dump() + "; using " +
                   nlohmann::json(fallback).dump();
        }
        settings.**number = member->get<float>();
        return {};
    }
    const auto flag = std::get<bool PlayerSettings::*>(key.Member);
    if (!member->is_boolean()) {
        return Quoted(key.Name) + ": expected true or false, found " + member->dump() + "; using " +
               (settings.*flag ? "true" : "false");
    }
    settings.*flag = member->get<bool>();
    return {};
}

bool IsKnown(const std::string& name)
{
    for (const Key& key : k_Keys) {
        if (name == key.Name) {
            return true;
        }
    }
    return false;
}

}  // namespace

PlayerSettings PlayerSettings::Parse(std::string_view text, const std::string& file, std::vector<std::string>& problems)
{
    PlayerSettings settings;
    // With exceptions switched off, broken text yields a discarded value. That is not an object,
    // so the one test below covers both broken text and valid JSON of another kind, such as an
    // array.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (!object.is_object()) {
        problems.push_back(file + ": not a JSON object; using the default settings");
        return settings;
    }
    for (const Key& key : k_Keys) {
        if (std::string problem = ReadKey(object, key, settings); !problem.empty()) {
            problems.push_back(file + ": " + problem);
        }
    }
    // A second pass over the file's own names, to report misspelt ones. The comparison is exact,
    // so "Volume" is reported here while the setting "volume" keeps its default.
    for (const auto& [name, value] : object.items()) {
        if (!IsKnown(name)) {
            problems.push_back(file + ": " + Quoted(name.c_str()) + " is not a setting the game knows; it is ignored");
        }
    }
    return settings;
}

std::string PlayerSettings::ToText() const
{
    // The ordered type writes the keys in the order of k_Keys; the plain json type would sort them
    // by name.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const Key& key : k_Keys) {
        // Widened to double, 0.3f is about 0.30000001; times 1000 and rounded that is 300, and
        // divided by 1000 it is written as 0.3.
        if (const auto* number = std::get_if<float PlayerSettings::*>(&key.Member)) {
            // Three decimals, so that the player reads 0.3 where the game holds 0.3f.
            object[key.Name] = std::round(static_cast<double>(this->**number) * 1000.0) / 1000.0;
        } else {
            object[key.Name] = this->*std::get<bool PlayerSettings::*>(key.Member);
        }
    }
    return object.dump(2) + "\n";
}

PlayerSettings PlayerSettings::LoadOrCreate(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / k_FileName;
    std::error_code ec;
    // Looks at the link itself, not its target, so a link to a missing file counts as present and
    // is not replaced by a new file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        const PlayerSettings defaults;
        // A failed write is only logged; the defaults are returned either way, so the game can
        // start without a settings file.
        if (const engine::FileResult written = engine::AtomicFile::Write(path, defaults.ToText()); !written.Ok) {
            spdlog::warn("Player settings: {}; playing with the defaults", written.Error);
        } else {
            spdlog::info("Player settings: \"{}\" created with the defaults", path.string());
            engine::PersistentFiles::Sync();
        }
        return defaults;
    }
    std::string text;
    if (const engine::FileResult read = engine::AtomicFile::ReadAll(path, text, k_MaxFileBytes); !read.Ok) {
        spdlog::warn("Player settings: {}; playing with the defaults (the file is left as it is)", read.Error);
        return {};
    }
    std::vector<std::string> problems;
    // Parse opens nothing: its second argument is only the text each message begins with.
    const PlayerSettings settings = Parse(text, "Player settings \"" + path.string() + "\"", problems);
    for (const std::string& problem : problems) {
        spdlog::warn("{}", problem);
    }
    return settings;
}

}  // namespace Tallowgate
