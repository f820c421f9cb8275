// An attachment model's stat shares as its template writes them.
#include "game/runner/GunAttachmentData.h"

#include "engine/scene/FieldList.h"

namespace Tallowgate {

void GunAttachmentData::DeclareFields(engine::FieldList<GunAttachmentData>& f)
{
    f.Add("DamagePercent", &GunAttachmentData::DamagePercent)
        .Add("FireRatePercent", &GunAttachmentData::FireRatePercent)
        .Add("RangePercent", &GunAttachmentData::RangePercent);
}

}  // namespace Tallowgate
