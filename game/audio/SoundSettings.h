// The sound's start values from the game's settings file: "masterVolume" (a number from 0 to
// 1) and "muted" (true or false). A key that is missing keeps its default; one that is wrong
// keeps its default too and says so, naming the file and the key: the game never refuses to
// start over its volume.
#pragma once

#include "engine/scene/ContentJson.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Tallowgate {

struct SoundSettings {
    static constexpr float k_DefaultMasterVolume = 0.8f;

    float MasterVolume = k_DefaultMasterVolume;
    bool Muted = false;

    // The values of the settings object `settings` of the file `file` (named in the problems).
    [[nodiscard]] static SoundSettings FromJson(const engine::Json& settings, const std::string& file,
                                                std::vector<std::string>& problems);
    // The same from the file at `path`; an unreadable file gives the defaults and one problem.
    [[nodiscard]] static SoundSettings FromFile(const std::filesystem::path& path, const std::string& file,
                                                std::vector<std::string>& problems);
};

}  // namespace Tallowgate
