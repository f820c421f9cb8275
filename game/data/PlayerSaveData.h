// The player's progress record: money, the level counters and the crate milestone that
// switches the next run to a special level. Kept in "PlayerSaveData.json".
#pragma once

#include "game/data/SaveFieldListFwd.h"

#include <string_view>

namespace Tallowgate {

class PlayerSaveData {
public:
    // The short name of the record: its file is this name + ".json".
    static constexpr std::string_view k_SaveName = "PlayerSaveData";
    // Merging the first crate of this level makes the next run a special level.
    static constexpr int k_SpecialLevelCrateLevel = 8;

    int Money = 0;             // the player's money, set when money is earned or spent
    int GameLevel = 1;         // number of the level being played, counting every completed run
    int RegularGameLevel = 1;  // 1-based position in the regular level list
    int SpecialGameLevel = 1;  // 1-based position in the special level list
    int MaxCrateLevel = 1;     // highest crate level merged so far
    bool IsSpecialLevel = false;  // the next run is taken from the special levels

    // Raises MaxCrateLevel to `crateLevel` and saves, only when it is higher; reaching
    // exactly level 8 marks the next run as special.
    void CheckMaxCrateLevel(int crateLevel);

    // Clears the special-level mark and saves (a weapon unlock starts).
    void ResetSpecialLevel();

    // Hands this record to the save store, which writes its file.
    void Save();

    // The file members, in file order, each with its valid range.
    static void DeclareSaveFields(SaveFieldList<PlayerSaveData>& f);

    // The record's JSON object, members in field order.
    [[nodiscard]] SaveJsonValue ToJson() const;

    // A record built from the defaults, overwritten by the members present in `json`; values
    // read into range add a warning to `warnings` (when given).
    [[nodiscard]] static PlayerSaveData FromJson(const SaveJsonValue& json, SaveWarnings* warnings = nullptr);

    [[nodiscard]] bool operator==(const PlayerSaveData& other) const = default;
};

}  // namespace Tallowgate
