// The gun progress record: the current gun, the gun offered next, the newly unlocked gun
// not yet looked at, and the state of every gun. Kept in "GunBuildSaveData.json".
#pragma once

#include "game/data/GunSaveData.h"
#include "game/data/SaveDictionary.h"
#include "game/data/SaveFieldListFwd.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Tallowgate {

class GunBuildSaveData {
public:
    static constexpr std::string_view k_SaveName = "GunBuildSaveData";
    // The gun every player owns from the start.
    static constexpr int k_StartGunId = 1;
    // NewUnlockedId when no unlocked gun waits to be looked at.
    static constexpr int k_NoNewUnlock = -1;

    int CurrentGunId = k_StartGunId;  // gun loaded in the workshop and the run
    int NextGunId = 2;                // gun offered at the end of the next run
    int NewUnlockedId = k_NoNewUnlock;  // most recently unlocked gun not yet looked at
    SaveDictionary<std::optional<GunSaveData>> GunSaveDatas;  // gun id -> its state (may be null)

    // The state of `gunId`, created (owned only for the start gun) when absent or null.
    // The reference stays valid for the life of the record. Not saved.
    [[nodiscard]] GunSaveData& GetGunSaveData(int gunId);

    // How many guns have a state and are owned.
    [[nodiscard]] int GetUnlockGunCount() const;

    // Owns `gunId`, marks it as new, moves the next offer on by one, and saves.
    void UnlockGun(int gunId);

    // Clears the new-gun mark and saves.
    void NewUnlockChecked();

    // Hands this record to the save store, which writes its file.
    void Save();

    // Makes CurrentGunId a gun of the guns table: an id the table does not know becomes the
    // lowest id it has, with a warning. No table (an empty list) changes nothing. True when
    // the id changed.
    bool KeepCurrentGunKnown(const std::vector<int>& gunIds, SaveWarnings& warnings);

    // The file members, in file order, each with its valid range.
    static void DeclareSaveFields(SaveFieldList<GunBuildSaveData>& f);

    [[nodiscard]] SaveJsonValue ToJson() const;
    [[nodiscard]] static GunBuildSaveData FromJson(const SaveJsonValue& json, SaveWarnings* warnings = nullptr);
    [[nodiscard]] bool operator==(const GunBuildSaveData& other) const = default;
};

}  // namespace Tallowgate
