// The JSON form of one merge-grid position.
#include "game/data/AttachmentSaveData.h"

namespace Tallowgate {

SaveJsonValue AttachmentSaveData::ToJson() const
{
    SaveJsonValue json = SaveJsonValue::object();
    json["Level"] = Level;
    return json;
}

AttachmentSaveData AttachmentSaveData::FromJson(const SaveJsonValue& json, const std::string& where)
{
    const SaveJson reader(json, where);
    AttachmentSaveData data;
    reader.Int("Level", data.Level);
    return data;
}

}  // namespace Tallowgate
