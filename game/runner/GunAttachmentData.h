// How far one attachment model moves each of the gun's stats from the table's base value
// towards its maximum, in percent of that way. Set on every attachment model's template.
#pragma once

#include "engine/scene/FieldListFwd.h"

namespace Tallowgate {

struct GunAttachmentData {
    float DamagePercent = 0.0f;
    float FireRatePercent = 0.0f;
    float RangePercent = 0.0f;

    static void DeclareFields(engine::FieldList<GunAttachmentData>& f);
};

}  // namespace Tallowgate
