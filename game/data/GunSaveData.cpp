// One gun's saved state: the attachment levels of its slots.
#include "game/data/GunSaveData.h"

#include "game/data/SaveFieldList.h"

namespace Tallowgate {

void GunSaveData::DeclareSaveFields(SaveFieldList<GunSaveData>& f)
{
    f.Add("GunId", &GunSaveData::GunId, SaveRule::ItsKey())
        .Add("Unlocked", &GunSaveData::Unlocked)
        .Add("Attachments", &GunSaveData::Attachments, SaveRule::AtLeast(0));
}

void GunSaveData::SetAttachmentLevel(int index, int level)
{
    Attachments.Set(index, level);
}

int GunSaveData::GetAttachmentLevel(int index)
{
    return Attachments[index];
}

}  // namespace Tallowgate
