// The cipher settings of the save files: the AES-256 key (32 ASCII characters) and the
// initialisation vector (16 ASCII characters), read from the game's settings file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Tallowgate {

struct SaveSettings {
    static constexpr std::size_t k_KeyLength = 32;
    static constexpr std::size_t k_IVLength = 16;

    std::string SaveKey;
    std::string SaveIV;

    // Reads the members "SaveKey" and "SaveIV" of the JSON object in `path`; throws
    // SaveFormatError naming the file and the member when one is missing or malformed.
    [[nodiscard]] static SaveSettings LoadFromFile(const std::filesystem::path& path);
    // The same from the text of a settings file; `file` names it in the messages
    // ("config/Settings.json").
    [[nodiscard]] static SaveSettings Parse(std::string_view text, const std::string& file);

    // What is wrong with the settings file at `path`, or empty when it holds a usable key
    // and IV; `file` names it in the message ("config/Settings.json: SaveIV has 15 ...").
    [[nodiscard]] static std::string CheckFile(const std::filesystem::path& path, const std::string& file);

    // Empty when the key and IV have the lengths AES-256 needs and are pure ASCII,
    // otherwise what is wrong with them.
    [[nodiscard]] std::string Problem() const;
};

}  // namespace Tallowgate
