// The gun progress record's rules and its JSON form.
#include "game/data/GunBuildSaveData.h"

#include "game/data/SaveArithmetic.h"
#include "game/data/SaveFieldList.h"
#include "game/data/SaveManager.h"

#include <algorithm>

namespace Tallowgate {

void GunBuildSaveData::DeclareSaveFields(SaveFieldList<GunBuildSaveData>& f)
{
    f.Add("CurrentGunId", &GunBuildSaveData::CurrentGunId)
        .Add("NextGunId", &GunBuildSaveData::NextGunId)
        .Add("NewUnlockedId", &GunBuildSaveData::NewUnlockedId)
        .Add("GunSaveDatas", &GunBuildSaveData::GunSaveDatas);
}

GunSaveData& GunBuildSaveData::GetGunSaveData(int gunId)
{
    // Bound by reference, so the repair below lands in the dictionary itself and later calls find
    // the same state.
    std::optional<GunSaveData>& entry = GunSaveDatas[gunId];
    if (!entry) {
        // A missing or null entry is repaired with a fresh state for that gun.
        entry = GunSaveData{gunId, gunId == k_StartGunId, {}};
    }
    return *entry;
}

int GunBuildSaveData::GetUnlockGunCount() const
{
    const auto& keys = GunSaveDatas.Keys();
    return static_cast<int>(std::count_if(keys.begin(), keys.end(), [this](int key) {
        // The key comes from the dictionary's own list, so Find has an entry to return. The entry
        // may still be null, and a null one counts as not owned.
        const std::optional<GunSaveData>& entry = *GunSaveDatas.Find(key);
        return entry && entry->Unlocked;
    }));
}

void GunBuildSaveData::UnlockGun(int gunId)
{
    // Moves on from its own value, not from `gunId`: with NextGunId at 2, unlocking gun 5 makes it
    // 3.
    NextGunId = SaveArithmetic::Add(NextGunId, 1);
    NewUnlockedId = gunId;
    GetGunSaveData(gunId).Unlocked = true;
    // Saved once, after all three changes, so the record is never handed over half updated.
    Save();
}

void GunBuildSaveData::NewUnlockChecked()
{
    NewUnlockedId = k_NoNewUnlock;
    Save();
}

void GunBuildSaveData::Save()
{
    SaveManager::SaveThroughInstance(this);
}

bool GunBuildSaveData::KeepCurrentGunKnown(const std::vector<int>& gunIds, SaveWarnings& warnings)
{
    // Leaving on an empty list also protects the min_element below, which has nothing to point at
    // in an empty range.
    if (gunIds.empty() || std::find(gunIds.begin(), gunIds.end(), CurrentGunId) != gunIds.end()) {
        return false;
    }
    const int lowest = *std::min_element(gunIds.begin(), gunIds.end());
    warnings.push_back(std::string(k_SaveName) + ".CurrentGunId is " + std::to_string(CurrentGunId) +
                       ", a gun the guns table does not have; read as " + std::to_string(lowest));
    // Assigned after the warning is built, so the message shows the old id. With guns 3, 1, 2 and
    // a current id of 7, the result is 1. The change is in memory only; nothing here saves it.
    CurrentGunId = lowest;
    return true;
}

SaveJsonValue GunBuildSaveData::ToJson() const
{
    return SaveFieldList<GunBuildSaveData>::Of().Write(*this);
}

GunBuildSaveData GunBuildSaveData::FromJson(const SaveJsonValue& json, SaveWarnings* warnings)
{
    GunBuildSaveData data;
    SaveFieldList<GunBuildSaveData>::Of().Read(json, data, {std::string(k_SaveName), std::nullopt, warnings});
    return data;
}

}  // namespace Tallowgate
