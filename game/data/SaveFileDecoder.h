// The "--decode-save FILE" tool: shows the JSON held by a save file, or says plainly why the
// file is not a save file (unreadable, empty, not Base64, wrong key, not a record).
#pragma once

#include "game/data/SaveRule.h"
#include "game/data/SaveSettings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate {

// The JSON text of a save file when `Ok`, otherwise the error message; `Warnings` name the
// members the game would read into their valid range.
struct SaveDecodeResult {
    bool Ok = false;
    std::string Text;
    std::vector<std::string> Warnings;
};

class SaveFileDecoder {
public:
    // Decodes the file at `path` with the key and IV of `settings`. A file named after a
    // record ("PlayerSaveData.json", a backup or a damaged copy of one) is also checked
    // member by member against that record.
    [[nodiscard]] static SaveDecodeResult Decode(const std::filesystem::path& path, const SaveSettings& settings);

    // Decodes a file's text; `recordName` (may be empty) names the record to check against.
    [[nodiscard]] static SaveDecodeResult DecodeText(std::string_view fileText, std::string_view recordName,
                                                     const SaveSettings& settings);

    // The record name a save file's name stands for ("GunBuildSaveData.json.bak" gives
    // "GunBuildSaveData"), or empty.
    [[nodiscard]] static std::string RecordNameOf(const std::filesystem::path& path);

private:
    static void CheckRecord(const std::string& json, std::string_view recordName, SaveWarnings& warnings);
};

}  // namespace Tallowgate
