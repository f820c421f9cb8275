// One gun's saved state: the attachment levels of its slots.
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

}  // namespace Tallowgate
