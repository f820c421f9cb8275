// The player's own settings: sound volume, mute and haptic feedback. They live in
// "PlayerSettings.json" in the player's data folder beside the saves, as plain JSON a player
// may edit; the first start writes the defaults there. A value that cannot be used (the wrong
// type, out of range) is reported with the file and the key and its default is used, and the
// file is left as the player wrote it: the game only ever writes it when it is missing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate {

struct PlayerSettings {
    static constexpr std::string_view k_FileName = "PlayerSettings.json";

    float Volume = 1.0f;  // 0 (silent) to 1 (full)
    bool Muted = false;
    bool Haptics = true;

    // The settings of `folder`'s file, creating it with the defaults when there is none.
    // Every problem is logged as a warning naming the file and the key.
    [[nodiscard]] static PlayerSettings LoadOrCreate(const std::filesystem::path& folder);
    // The settings in a file's text; each value that cannot be used keeps its default and adds
    // a line to `problems` ("PlayerSettings.json: \"volume\": ...", `file` naming the file).
    [[nodiscard]] static PlayerSettings Parse(std::string_view text, const std::string& file,
                                              std::vector<std::string>& problems);
    // The file's text for these settings.
    [[nodiscard]] std::string ToText() const;

    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

}  // namespace Tallowgate
