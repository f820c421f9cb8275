// The saved state of one gun: whether the player owns it and the level of the attachment
// fitted in each of its slots (0 = an empty slot). Nested in GunBuildSaveData.
#pragma once

#include "game/data/SaveDictionary.h"
#include "game/data/SaveFieldListFwd.h"

#include <string>

namespace Tallowgate {

class GunSaveData {
public:
    int GunId = 0;          // the gun (a gun table id)
    bool Unlocked = false;  // the player owns the gun
    SaveDictionary<int> Attachments;  // slot index -> fitted attachment level

    // Stores `level` for slot `index` (insert or overwrite). Not saved.
    void SetAttachmentLevel(int index, int level);

    // The level fitted in slot `index`; a slot never written first records 0.
    [[nodiscard]] int GetAttachmentLevel(int index);

    // The file members, in file order: GunId repeats the entry's key; an attachment level
    // is at least 0 (an empty slot).
    static void DeclareSaveFields(SaveFieldList<GunSaveData>& f);

    [[nodiscard]] bool operator==(const GunSaveData& other) const = default;
};

}  // namespace Tallowgate
