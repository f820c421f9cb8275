// The gun progress record's rules and its JSON form.
#include "game/data/GunBuildSaveData.h"

#include "game/data/SaveArithmetic.h"
#include "game/data/SaveManager.h"

#include <algorithm>

namespace Tallowgate {

GunSaveData& GunBuildSaveData::GetGunSaveData(int gunId)
{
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
        const std::optional<GunSaveData>& entry = *GunSaveDatas.Find(key);
        return entry && entry->Unlocked;
    }));
}

void GunBuildSaveData::UnlockGun(int gunId)
{
    NextGunId = SaveArithmetic::Add(NextGunId, 1);
    NewUnlockedId = gunId;
    GetGunSaveData(gunId).Unlocked = true;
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

SaveJsonValue GunBuildSaveData::ToJson() const
{
    SaveJsonValue json = SaveJsonValue::object();
    json["CurrentGunId"] = CurrentGunId;
    json["NextGunId"] = NextGunId;
    json["NewUnlockedId"] = NewUnlockedId;
    json["GunSaveDatas"] = SaveJson::FromDictionary(GunSaveDatas, &SaveJson::FromOptional<GunSaveData>);
    return json;
}

GunBuildSaveData GunBuildSaveData::FromJson(const SaveJsonValue& json)
{
    const SaveJson reader(json, std::string(k_SaveName));
    GunBuildSaveData data;
    reader.Int("CurrentGunId", data.CurrentGunId);
    reader.Int("NextGunId", data.NextGunId);
    reader.Int("NewUnlockedId", data.NewUnlockedId);
    reader.Dictionary("GunSaveDatas", data.GunSaveDatas, &SaveJson::ToOptional<GunSaveData>);
    return data;
}

}  // namespace Tallowgate
