// The crate supply record: how many crates were bought, the level the buy button gives,
// and the contents of the merge grid. Kept in "SupplySaveData.json".
//
// A crate that moves between the grid and a gun's slots (fitted from the grid, dragged back
// out, merged into a fitted crate or out of one) changes two files: this one and the gun
// record (GunBuildSaveData). A kill between the two writes must neither lose nor double a
// crate, so such a move is saved in three steps:
//   1. this record: the grid as it is after the move, plus the "pending fit" (PendingGunId,
//      PendingAttachments: every slot of that gun with the level it holds after the move),
//      in one atomic write;
//   2. the gun record, with the same levels;
//   3. this record again, the pending fit cleared.
// Setting a slot's level is idempotent, so a record that still carries a pending fit when it
// is loaded (killed after step 1 or 2) is settled by writing its levels into the gun record
// and clearing it (SettlePendingFit, done by the save store on loading either record). So
// this record wins: the grid written in step 1 and the slot levels beside it are the move.
// The two members are written only while a move is pending, so between moves the file has
// the layout it always had; a save without them (every older one) has no pending fit.
#pragma once

#include "game/data/AttachmentSaveData.h"
#include "game/data/SaveDictionary.h"
#include "game/data/SaveFieldListFwd.h"

#include <optional>
#include <string_view>

namespace Tallowgate {

class GunBuildSaveData;

class SupplySaveData {
public:
    static constexpr std::string_view k_SaveName = "SupplySaveData";
    // The merge grid has this many positions, 0 to k_GridPositionCount - 1.
    static constexpr int k_GridPositionCount = 9;

    int BuyTimes = 0;      // crates bought over the whole game (never reset)
    int CurrentLevel = 1;  // level of the crates the buy button gives
    SaveDictionary<std::optional<AttachmentSaveData>> GridAttachmentItems;  // position -> crate or null
    // The slot levels of a move between the grid and a gun not yet known to be in the gun
    // record: the gun (-1 = none) and slot index -> level after the move.
    int PendingGunId = k_NoPendingGun;
    SaveDictionary<int> PendingAttachments;

    static constexpr int k_NoPendingGun = -1;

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

    // ---- Moves between the grid and a gun (see the top of this file) --------------------
    // Starts a move: from now until EndMove the gun builder notes the slot levels it would
    // save here (NotePendingFit) instead of writing the gun record.
    void BeginMove() { m_MoveOpen = true; }
    [[nodiscard]] bool IsMoveOpen() const { return m_MoveOpen; }
    // Slot `slotIndex` of gun `gunId` holds `level` after the move. A move changes one gun.
    void NotePendingFit(int gunId, int slotIndex, int level);
    [[nodiscard]] bool HasPendingFit() const { return PendingGunId != k_NoPendingGun; }
    void ClearPendingFit();
    // Ends the move and saves it: this record with the pending fit, the gun record, this
    // record without it; only this record when no slot changed. The grid content must be
    // set (SetGridAttachmentItemData) before.
    void EndMove();
    // Ends the move without writing this record (the grid could not be saved): the gun
    // record alone is written when a slot changed.
    void EndMoveWithoutGrid();
    // Writes the pending fit's levels into `guns` (not saved); true when one changed.
    // The pending fit stays until ClearPendingFit.
    bool ApplyPendingFit(GunBuildSaveData& guns) const;

    // The file members, in file order, each with its valid range.
    static void DeclareSaveFields(SaveFieldList<SupplySaveData>& f);

    [[nodiscard]] SaveJsonValue ToJson() const;
    [[nodiscard]] static SupplySaveData FromJson(const SaveJsonValue& json, SaveWarnings* warnings = nullptr);
    [[nodiscard]] bool operator==(const SupplySaveData& other) const = default;

private:
    bool m_MoveOpen = false;  // in memory only: a move is being made
};

}  // namespace Tallowgate
