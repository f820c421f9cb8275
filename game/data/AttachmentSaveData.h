// The saved content of one merge-grid position: the level of the crate lying there.
// Nested in SupplySaveData.
#pragma once

#include "game/data/SaveFieldListFwd.h"

#include <string>

namespace Tallowgate {

struct AttachmentSaveData {
    int Level = 0;  // level of the crate at that position

    // The file member. The level is at least 0, the level of a crate record made without one.
    static void DeclareSaveFields(SaveFieldList<AttachmentSaveData>& f);

    [[nodiscard]] bool operator==(const AttachmentSaveData& other) const = default;
};

}  // namespace Tallowgate
