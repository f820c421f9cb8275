/*
 * Reads the sound's start values field by field, so one bad value costs only itself. FromFile
 * loads and parses the text, then leaves the checking to FromJson. Both append to the caller's
 * list of problems without clearing it.
 */
#include "game/audio/SoundSettings.h"

#include "engine/scene/ContentError.h"

#include <cmath>
#include <spdlog/fmt/fmt.h>  // Required for: fmt::format

namespace Tallowgate {

SoundSettings SoundSettings::FromJson(const engine::Json& settings, const std::string& file,
                                      std::vector<std::string>& problems)
{
    SoundSettings result;
    if (!settings.is_object()) {
        problems.push_back(file + ": expected an object; the sound starts at its defaults");
        return result;
    }
    if (const auto volume = settings.find("masterVolume"); volume != settings.end()) {
        // The type test comes first because get<double> throws on a string. The range is checked
        // before narrowing to float, so 1.00000001 is refused although it would round to 1.
        const bool valid = volume->is_number() && std::isfinite(volume->get<double>()) && volume->get<double>() >= 0.0 &&
                           volume->get<double>() <= 1.0;
        if (valid) {
            result.MasterVolume = volume->get<float>();
        } else {
            problems.push_back(fmt::format("{}: /masterVolume: expected a number from 0 to 1, found {}; using {}", file,
                                           engine::ExcerptJson(*volume), k_DefaultMasterVolume));
        }
    }
    if (const auto muted = settings.find("muted"); muted != settings.end()) {
        // Only a JSON boolean counts: 0 or "false" in quotes is reported and the sound stays
        // unmuted.
        if (muted->is_boolean()) {
            result.Muted = muted->get<bool>();
        } else {
            problems.push_back(fmt::format("{}: /muted: expected true or false, found {}; using false", file,
                                           engine::ExcerptJson(*muted)));
        }
    }
    return result;
}

SoundSettings SoundSettings::FromFile(const std::filesystem::path& path, const std::string& file,
                                      std::vector<std::string>& problems)
{
    try {
        return FromJson(engine::ParseContentJson(engine::ReadContentFile(path, file), file), file, problems);
    } catch (const engine::ContentError& e) {
        problems.push_back(std::string(e.what()) + "; the sound starts at its defaults");
        return {};
    }
}

}  // namespace Tallowgate
