// The cipher settings of the save files: the AES-256 key (32 ASCII characters) and the
// initialisation vector (16 ASCII characters), read from the game's settings file.
#pragma once

#include <filesystem>
#include <string>

namespace Tallowgate {

struct SaveSettings {
    static constexpr std::size_t k_KeyLength = 32;
    static constexpr std::size_t k_IVLength = 16;

    std::string SaveKey;
    std::string SaveIV;

    // Reads the members "SaveKey" and "SaveIV" of the JSON object in `path`; throws
    // SaveFormatError naming the file and the member when one is missing or malformed.
    [[nodiscard]] static SaveSettings LoadFromFile(const std::filesystem::path& path);

    // Empty when the key and IV have the lengths AES-256 needs and are pure ASCII,
    // otherwise what is wrong with them.
    [[nodiscard]] std::string Problem() const;
};

}  // namespace Tallowgate
