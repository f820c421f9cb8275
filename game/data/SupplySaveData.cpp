// The crate supply record's rules (price, purchase count, crate level) and its JSON form.
#include "game/data/SupplySaveData.h"

#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveArithmetic.h"
#include "game/data/SaveFieldList.h"
#include "game/data/SaveManager.h"

#include <cmath>    // Required for: std::nearbyint (ties go to the even neighbour)
#include <cstdint>
#include <limits>

namespace Tallowgate {

// ToJson and FromJson both go through this list, so a member added here is written and read alike.
// ToJson erases the two pending members by the names given here; the names must stay the same in
// both places.
void SupplySaveData::DeclareSaveFields(SaveFieldList<SupplySaveData>& f)
{
    f.Add("BuyTimes", &SupplySaveData::BuyTimes, SaveRule::AtLeast(0))
        .Add("CurrentLevel", &SupplySaveData::CurrentLevel, SaveRule::AtLeast(1))
        .Add("GridAttachmentItems", &SupplySaveData::GridAttachmentItems,
             SaveRule::KeysBetween(0, k_GridPositionCount - 1, "not on the grid"))
        .Add("PendingGunId", &SupplySaveData::PendingGunId, SaveRule::AtLeast(k_NoPendingGun))
        .Add("PendingAttachments", &SupplySaveData::PendingAttachments, SaveRule::AtLeast(0));
}

namespace {

// The price rule: the first crate is free, then the base price plus a single-precision step
// per earlier purchase, rounded half to even.
constexpr int k_BasePrice = 100;
constexpr float k_PriceStep = 2.7f;

}  // namespace

void SupplySaveData::SetGridAttachmentItemData(int index, std::optional<AttachmentSaveData> saveData)
{
    GridAttachmentItems.Set(index, saveData);
}

std::optional<AttachmentSaveData> SupplySaveData::GetGridAttachmentItemData(int index) const
{
    const std::optional<AttachmentSaveData>* entry = GridAttachmentItems.Find(index);
    // A position never written (no entry) and one stored as empty (an entry holding nothing) look
    // the same to the caller.
    return entry == nullptr ? std::nullopt : *entry;
}

int SupplySaveData::NextPrice() const
{
    if (BuyTimes == 0) {
        return 0;
    }
    const std::int64_t earlierPurchases = std::int64_t{BuyTimes} - 1;
    // Example: BuyTimes 16 gives 15 x 2.7f, which single precision rounds to exactly 40.5; the tie
    // goes to the even 40, so the price is 140. In double the same product lies just above 40.5
    // and would give 141.
    const float step = static_cast<float>(earlierPurchases) * k_PriceStep;  // single precision on purpose
    const auto rounded = static_cast<std::int64_t>(std::nearbyint(step));
    // The sum is still 64-bit here, because 2.7 times a very large count no longer fits an int.
    return SaveArithmetic::ClampToInt(rounded + k_BasePrice);
}

// Raises the count before testing it, so the crate being bought counts towards its own unlock. One
// purchase gives at most one level, even if the count already reaches the one after. NextPrice
// depends on the same count, so the price of this crate has to be read before the call.
void SupplySaveData::OnBuyAction(bool& levelUp)
{
    levelUp = false;
    BuyTimes = SaveArithmetic::Add(BuyTimes, 1);
    if (BuyTimes >= NextUnlockCount()) {
        CurrentLevel = SaveArithmetic::Add(CurrentLevel, 1);
        levelUp = true;
    }
    Save();
}

int SupplySaveData::NextUnlockCount() const
{
    const int nextLevel = SaveArithmetic::Add(CurrentLevel, 1);
    const DataManager* tables = DataManager::Instance();
    if (tables == nullptr) {
        spdlog::error("SupplySaveData.NextUnlockCount: no game data tables; crate level {} stays out of reach",
                      nextLevel);
        return std::numeric_limits<int>::max();
    }
    return tables->CrateUnlockRequireCount(nextLevel);
}

void SupplySaveData::Save()
{
    SaveManager::SaveThroughInstance(this);
}

void SupplySaveData::NotePendingFit(int gunId, int slotIndex, int level)
{
    // The pending fit has room for one gun id. When a second gun turns up, the first gun's levels
    // are dropped from it, so that slots of two guns never mix under one id.
    if (HasPendingFit() && PendingGunId != gunId) {
        spdlog::error("SupplySaveData: one move changes slots of gun {} and gun {}; gun {} is saved on its own",
                      PendingGunId, gunId, PendingGunId);
        if (SaveManager* saves = SaveManager::Instance()) {
            saves->GetGunBuildSaveData().Save();
        }
        ClearPendingFit();
    }
    PendingGunId = gunId;
    PendingAttachments.Set(slotIndex, level);
}

void SupplySaveData::ClearPendingFit()
{
    PendingGunId = k_NoPendingGun;
    PendingAttachments = {};
}

void SupplySaveData::EndMove()
{
    m_MoveOpen = false;
    if (!HasPendingFit()) {
        Save();  // the grid alone changed
        return;
    }
    // Example: fitting a level 3 crate from position 4 into slot 1 writes position 4 as empty
    // together with slot 1 -> 3. Clearing the fit before the gun record is saved would leave the
    // crate in neither file after a kill.
    Save();  // the grid after the move and the slot levels that go with it, in one write
    if (SaveManager* saves = SaveManager::Instance()) {
        saves->GetGunBuildSaveData().Save();
    }
    ClearPendingFit();
    Save();
}

void SupplySaveData::EndMoveWithoutGrid()
{
    m_MoveOpen = false;
    if (!HasPendingFit()) {
        return;
    }
    if (SaveManager* saves = SaveManager::Instance()) {
        saves->GetGunBuildSaveData().Save();
    }
    // Cleared in memory only, so that the next save of this record does not carry a fit already
    // handled.
    ClearPendingFit();
}

// Sets only the levels that differ, so the result tells the caller whether the gun record needs
// saving; a second call with the same gun record returns false.
bool SupplySaveData::ApplyPendingFit(GunBuildSaveData& guns) const
{
    if (!HasPendingFit()) {
        return false;
    }
    GunSaveData& gun = guns.GetGunSaveData(PendingGunId);
    bool changed = false;
    for (const int slot : PendingAttachments.Keys()) {
        // The slot comes from the keys of this same dictionary, which the loop does not change, so
        // the entry is there to dereference.
        const int level = *PendingAttachments.Find(slot);
        if (gun.GetAttachmentLevel(slot) != level) {
            gun.SetAttachmentLevel(slot, level);
            changed = true;
        }
    }
    return changed;
}

SaveJsonValue SupplySaveData::ToJson() const
{
    SaveJsonValue json = SaveFieldList<SupplySaveData>::Of().Write(*this);
    if (!HasPendingFit()) {
        // Between moves the file keeps the layout it always had.
        json.erase("PendingGunId");
        json.erase("PendingAttachments");
    }
    return json;
}

SupplySaveData SupplySaveData::FromJson(const SaveJsonValue& json, SaveWarnings* warnings)
{
    // Starts from the member defaults, so a file without the pending members leaves PendingGunId
    // at k_NoPendingGun.
    SupplySaveData data;
    SaveFieldList<SupplySaveData>::Of().Read(json, data, {std::string(k_SaveName), std::nullopt, warnings});
    return data;
}

}  // namespace Tallowgate
