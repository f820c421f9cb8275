// The saved content of one merge-grid position: the level of the crate lying there.
// Nested in SupplySaveData.
#pragma once

#include "game/data/SaveJson.h"

#include <string>

namespace Tallowgate {

struct AttachmentSaveData {
    int Level = 0;  // level of the crate at that position

    // The position's JSON object.
    [[nodiscard]] SaveJsonValue ToJson() const;

    // A position record from the default and the members of `json`; `where` names it in errors.
    [[nodiscard]] static AttachmentSaveData FromJson(const SaveJsonValue& json, const std::string& where);

    [[nodiscard]] bool operator==(const AttachmentSaveData& other) const = default;
};

}  // namespace Tallowgate
