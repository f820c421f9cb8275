// The crate supply record: how many crates were bought, the level the buy button gives,
// and the contents of the merge grid. Kept in "SupplySaveData.json".
#pragma once

#include "game/data/AttachmentSaveData.h"
#include "game/data/SaveDictionary.h"
#include "game/data/SaveFieldListFwd.h"

#include <optional>
#include <string_view>

namespace Tallowgate {

class SupplySaveData {
public:
    static constexpr std::string_view k_SaveName = "SupplySaveData";
    // The merge grid has this many positions, 0 to k_GridPositionCount - 1.
    static constexpr int k_GridPositionCount = 9;

    int BuyTimes = 0;      // crates bought over the whole game (never reset)
    int CurrentLevel = 1;  // level of the crates the buy button gives
    SaveDictionary<std::optional<AttachmentSaveData>> GridAttachmentItems;  // position -> crate or null

    // Stores the content of grid position `index` (nothing = an empty position). Not saved.
    void SetGridAttachmentItemData(int index, std::optional<AttachmentSaveData> saveData);

    // The content of grid position `index`; nothing when empty or never written.
    [[nodiscard]] std::optional<AttachmentSaveData> GetGridAttachmentItemData(int index) const;

    // Price of the next crate: the first is free, then 100 + round((BuyTimes - 1) x 2.7).
    [[nodiscard]] int NextPrice() const;

    // Counts a bought crate, raises the crate level by one when the count reaches the
    // unlock count (`levelUp` tells), and saves.
    void OnBuyAction(bool& levelUp);

    // Total purchases at which the crate level becomes CurrentLevel + 1, from the crate-unlock
    // table of the game data; without the tables no purchase reaches a new level.
    [[nodiscard]] int NextUnlockCount() const;

    // Hands this record to the save store, which writes its file.
    void Save();

    // The file members, in file order, each with its valid range.
    static void DeclareSaveFields(SaveFieldList<SupplySaveData>& f);

    [[nodiscard]] SaveJsonValue ToJson() const;
    [[nodiscard]] static SupplySaveData FromJson(const SaveJsonValue& json, SaveWarnings* warnings = nullptr);
    [[nodiscard]] bool operator==(const SupplySaveData& other) const = default;
};

}  // namespace Tallowgate
