// Decoding a save file for people: the same decoding as the save store, with the reason
// for a failure spelled out instead of a recovery.
#include "game/data/SaveFileDecoder.h"

#include "engine/core/AtomicFile.h"
#include "game/data/SaveStore.h"

#include <array>

namespace Tallowgate {

namespace {

// Runs T's reader only for its errors and warnings; the record it builds is dropped. The warnings
// list also goes to Parse, which is what reports a member name written twice, and whatever is
// thrown here ends in DecodeText's catch.
template <class T>
void CheckAs(const std::string& json, SaveWarnings& warnings)
{
    (void)T::FromJson(SaveJson::Parse(json, &warnings), &warnings);
}

struct RecordCheck {
    std::string_view Name;
    void (*Check)(const std::string& json, SaveWarnings& warnings);
};

constexpr std::array k_Records{
    RecordCheck{PlayerSaveData::k_SaveName, &CheckAs<PlayerSaveData>},
    RecordCheck{GunBuildSaveData::k_SaveName, &CheckAs<GunBuildSaveData>},
    RecordCheck{SupplySaveData::k_SaveName, &CheckAs<SupplySaveData>},
};

}  // namespace

SaveDecodeResult SaveFileDecoder::Decode(const std::filesystem::path& path, const SaveSettings& settings)
{
    std::string text;
    // A failed read returns its own error here, without the "is not a save file" prefix that is
    // given to decoding failures below.
    if (const engine::FileResult read = engine::AtomicFile::ReadAll(path, text); !read.Ok) {
        return {false, read.Error, {}};
    }
    SaveDecodeResult result = DecodeText(text, RecordNameOf(path), settings);
    if (!result.Ok) {
        // Both inserts go to the front, so the quote added last comes first: '<path>' is not a
        // save file: the file is empty.
        result.Text.insert(0, path.string().append("' is not a save file: ")).insert(0, 1, '\'');
    }
    return result;
}

SaveDecodeResult SaveFileDecoder::DecodeText(std::string_view fileText, std::string_view recordName,
                                             const SaveSettings& settings)
{
    if (fileText.empty()) {
        return {false, "the file is empty", {}};
    }
    try {
        std::string json = SaveStore::DecodeText(fileText, settings);
        // A bare number or an array is valid JSON too, so it is turned away here; CheckRecord
        // cannot be relied on for this, as it does nothing when the name matches no record.
        if (!SaveJson::Parse(json).is_object()) {
            return {false, "the deciphered text is not a JSON object", {}};
        }
        SaveWarnings warnings;
        CheckRecord(json, recordName, warnings);
        return {true, std::move(json), std::move(warnings)};
    } catch (const std::exception& error) {
        return {false, error.what(), {}};
    }
}

std::string SaveFileDecoder::RecordNameOf(const std::filesystem::path& path)
{
    const std::string fileName = path.filename().string();
    for (const RecordCheck& record : k_Records) {
        const std::string expected = std::string(record.Name) + std::string(SaveStore::k_FileExtension);
        // The extension is part of the prefix, so "PlayerSaveData.json.bak" matches while
        // "PlayerSaveData2.json" does not.
        if (fileName.starts_with(expected)) {
            return std::string(record.Name);
        }
    }
    return {};
}

void SaveFileDecoder::CheckRecord(const std::string& json, std::string_view recordName, SaveWarnings& warnings)
{
    for (const RecordCheck& record : k_Records) {
        if (record.Name == recordName) {
            record.Check(json, warnings);
        }
    }
}

}  // namespace Tallowgate
