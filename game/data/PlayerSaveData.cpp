// The player record's rules and its JSON form.
#include "game/data/PlayerSaveData.h"

#include "game/data/SaveFieldList.h"
#include "game/data/SaveManager.h"

namespace Tallowgate {

void PlayerSaveData::DeclareSaveFields(SaveFieldList<PlayerSaveData>& f)
{
    f.Add("Money", &PlayerSaveData::Money, SaveRule::AtLeast(0))
        .Add("GameLevel", &PlayerSaveData::GameLevel, SaveRule::AtLeast(1))
        .Add("RegularGameLevel", &PlayerSaveData::RegularGameLevel, SaveRule::AtLeast(1))
        .Add("SpecialGameLevel", &PlayerSaveData::SpecialGameLevel, SaveRule::AtLeast(1))
        .Add("MaxCrateLevel", &PlayerSaveData::MaxCrateLevel, SaveRule::AtLeast(1))
        .Add("IsSpecialLevel", &PlayerSaveData::IsSpecialLevel);
}

void PlayerSaveData::CheckMaxCrateLevel(int crateLevel)
{
    // An equal level leaves here too, without a save. After ResetSpecialLevel, merging another
    // level 8 crate therefore does not set the mark again.
    if (MaxCrateLevel >= crateLevel) {
        return;
    }
    MaxCrateLevel = crateLevel;
    // Tests the new maximum for equality: going from 7 to 8 sets the mark, going from 7 straight
    // to 9 does not, and a level 8 crate merged later is stopped by the check above.
    if (crateLevel == k_SpecialLevelCrateLevel) {
        IsSpecialLevel = true;
    }
    Save();
}

void PlayerSaveData::ResetSpecialLevel()
{
    // MaxCrateLevel stays as it is, which is what keeps the mark from coming back on later merges.
    IsSpecialLevel = false;
    Save();
}

void PlayerSaveData::Save()
{
    SaveManager::SaveThroughInstance(this);
}

SaveJsonValue PlayerSaveData::ToJson() const
{
    return SaveFieldList<PlayerSaveData>::Of().Write(*this);
}

PlayerSaveData PlayerSaveData::FromJson(const SaveJsonValue& json, SaveWarnings* warnings)
{
    PlayerSaveData data;
    SaveFieldList<PlayerSaveData>::Of().Read(json, data, {std::string(k_SaveName), std::nullopt, warnings});
    return data;
}

}  // namespace Tallowgate
