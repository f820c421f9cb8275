// An attachment's saved state as the supply record's file writes it.
#include "game/data/AttachmentSaveData.h"

#include "game/data/SaveFieldList.h"

namespace Tallowgate {

void AttachmentSaveData::DeclareSaveFields(SaveFieldList<AttachmentSaveData>& f)
{
    f.Add("Level", &AttachmentSaveData::Level, SaveRule::AtLeast(0));
}

}  // namespace Tallowgate
