// One gun's saved state and its JSON form.
#include "game/data/GunSaveData.h"

namespace Tallowgate {

void GunSaveData::SetAttachmentLevel(int index, int level)
{
    Attachments.Set(index, level);
}

int GunSaveData::GetAttachmentLevel(int index)
{
    return Attachments[index];
}

SaveJsonValue GunSaveData::ToJson() const
{
    SaveJsonValue json = SaveJsonValue::object();
    json["GunId"] = GunId;
    json["Unlocked"] = Unlocked;
    json["Attachments"] = SaveJson::FromDictionary(Attachments, [](int level) { return SaveJsonValue(level); });
    return json;
}

GunSaveData GunSaveData::FromJson(const SaveJsonValue& json, const std::string& where)
{
    const SaveJson reader(json, where);
    GunSaveData data;
    reader.Int("GunId", data.GunId);
    reader.Bool("Unlocked", data.Unlocked);
    reader.Dictionary("Attachments", data.Attachments, &SaveJson::ToInt);
    return data;
}

}  // namespace Tallowgate
