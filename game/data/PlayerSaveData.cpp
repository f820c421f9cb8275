// The player record's rules and its JSON form.
#include "game/data/PlayerSaveData.h"

#include "game/data/SaveManager.h"

namespace Tallowgate {

void PlayerSaveData::CheckMaxCrateLevel(int crateLevel)
{
    if (MaxCrateLevel >= crateLevel) {
        return;
    }
    MaxCrateLevel = crateLevel;
    if (crateLevel == k_SpecialLevelCrateLevel) {
        IsSpecialLevel = true;
    }
    Save();
}

void PlayerSaveData::ResetSpecialLevel()
{
    IsSpecialLevel = false;
    Save();
}

void PlayerSaveData::Save()
{
    SaveManager::SaveThroughInstance(this);
}

SaveJsonValue PlayerSaveData::ToJson() const
{
    SaveJsonValue json = SaveJsonValue::object();
    json["Money"] = Money;
    json["GameLevel"] = GameLevel;
    json["RegularGameLevel"] = RegularGameLevel;
    json["SpecialGameLevel"] = SpecialGameLevel;
    json["MaxCrateLevel"] = MaxCrateLevel;
    json["IsSpecialLevel"] = IsSpecialLevel;
    return json;
}

PlayerSaveData PlayerSaveData::FromJson(const SaveJsonValue& json)
{
    const SaveJson reader(json, std::string(k_SaveName));
    PlayerSaveData data;
    reader.Int("Money", data.Money);
    reader.Int("GameLevel", data.GameLevel);
    reader.Int("RegularGameLevel", data.RegularGameLevel);
    reader.Int("SpecialGameLevel", data.SpecialGameLevel);
    reader.Int("MaxCrateLevel", data.MaxCrateLevel);
    reader.Bool("IsSpecialLevel", data.IsSpecialLevel);
    return data;
}

}  // namespace Tallowgate
