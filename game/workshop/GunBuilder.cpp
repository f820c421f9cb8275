// Fitting crates into the gun's slots, the saved levels, the gun's colours and its stats.
#include "game/workshop/GunBuilder.h"

#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"
#include "game/data/SupplySaveData.h"
#include "game/workshop/IAttachmentDropTarget.h"
#include "game/workshop/IAttachmentItem.h"
#include "game/workshop/IAttachmentItemSource.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <set>

namespace Tallowgate {

void GunBuilder::DeclareFields(engine::FieldList<GunBuilder>& f)
{
    f.Add("m_Gun", &GunBuilder::m_Gun)
        .Add("m_AttachmentSlots", &GunBuilder::m_AttachmentSlots)
        .Add("m_WorkshopScale", &GunBuilder::m_WorkshopScale)
        .Add("m_WorkshopOffset", &GunBuilder::m_WorkshopOffset);
}

// Must run before crates are fitted: it finds the PlayerGun that saving and stats depend on, and
// sizes the crate list that SetUpAttachmentItem indexes without a bounds check.
void GunBuilder::Awake()
{
    m_PlayerGun = GetComponent<PlayerGun>();
    // One empty handle for each entry of m_AttachmentSlots, unset entries included, so the same
    // place number addresses a slot and its crate in both lists.
    m_EquippedItems.assign(m_AttachmentSlots.size(), {});
    const Gun* gun = m_Gun.Get();
    engine::SceneObject* body = gun != nullptr ? gun->GunBody() : nullptr;
    for (const engine::Ref<AttachmentSlot>& ref : m_AttachmentSlots) {
        AttachmentSlot* slot = ref.Get();
        if (slot == nullptr) {
            continue;
        }
        // The owner is set even when the gun has no body; only the reparenting below depends on
        // one.
        slot->SetOwner(this);
        // From now on the slots and their models move with the body (its recoil, its reload).
        if (body != nullptr && slot->GetObject().Parent() != body) {
            slot->GetObject().SetParent(body, true);
        }
    }
}

// Fitted crates are destroyed along with the builder. Nothing is saved on this path, so the gun's
// record keeps its levels for the next SetUpSaveData.
void GunBuilder::OnDestroy()
{
    ClearAttachmentItems();
}

// ---- Loading ------------------------------------------------------------------------------

void GunBuilder::SetUpSaveData(GunBuildSaveData& saveData)
{
    const PlayerGun* playerGun = GetPlayerGun();
    if (playerGun == nullptr) {
        spdlog::error("GunBuilder on '{}': no PlayerGun beside it; the fitted crates are not restored",
                      GetObject().Name());
        return;
    }
    // The record is looked up by the gun's id and each level within it by the slot's own Index(),
    // not by its place in the list, so reordering m_AttachmentSlots does not shift saved levels.
    GunSaveData& record = saveData.GetGunSaveData(playerGun->GetGunData().Id);
    IAttachmentItemSource* grid = IAttachmentItemSource::Find(GetWorld());
    for (std::size_t place = 0; place < m_AttachmentSlots.size(); ++place) {
        AttachmentSlot* slot = m_AttachmentSlots[place].Get();
        if (slot == nullptr) {
            continue;
        }
        const int level = record.GetAttachmentLevel(slot->Index());
        // A crate is asked for only when a level is saved and a grid exists. If none comes back,
        // the branch below still gives the slot its model, but ItemAt finds no crate there.
        IAttachmentItem* item = level > 0 && grid != nullptr ? grid->SpawnAttachmentItem(level, true) : nullptr;
        if (item != nullptr) {
            SetUpAttachmentItem(*slot, *item);
        } else {
            // A negative saved level is treated as 0, the empty slot.
            SetUpAttachment(*slot, std::max(level, 0));
        }
    }
    // Once, after the loop, so the stats are derived from the complete set of models and not from
    // a half-restored gun.
    UpdatePlayerGunAttachments();
}

// ---- Fitting ------------------------------------------------------------------------------

bool GunBuilder::CanEquipAttachmentItem(const AttachmentSlot& slot, const IAttachmentItem& item) const
{
    // A slot of another gun has no place here and is refused before its range is even asked.
    const int place = SlotPlace(slot);
    if (place < 0 || !slot.Accepts(item.Level())) {
        return false;
    }
    const IAttachmentItem* held = ItemAt(place);
    // An empty slot takes the crate, a crate may return to its own slot, and an equal level means
    // a merge: a slot holding a level 3 crate takes another level 3 but refuses a 2 or a 4.
    return held == nullptr || held == &item || held->Level() == item.Level();
}

GunBuilder::FitResult GunBuilder::EquipAttachment(AttachmentSlot& slot, IAttachmentItem& item)
{
    if (!CanEquipAttachmentItem(slot, item)) {
        return FitResult::Refused;
    }
    // Every check is behind us: from here on the fit happens.
    const int place = SlotPlace(slot);
    IAttachmentItem* held = ItemAt(place);
    // The crate never left this slot, so its level and the stats are unchanged: no merge, no save,
    // only the slot's display and the crate's hidden position are set again.
    if (held == &item) {
        SetUpAttachmentItem(slot, item);  // put back where it was
        return FitResult::Fitted;
    }
    // Must come before the new fit: Unfit clears the crate's EquippingSlot, which would otherwise
    // wipe the link to the new slot. A crate from the grid has no slot and skips this.
    if (const AttachmentSlot* from = dynamic_cast<AttachmentSlot*>(item.EquippingSlot());
        from != nullptr && Owns(*from)) {
        Unfit(SlotPlace(*from));
    }
    const bool merge = held != nullptr;
    if (merge) {
        // The handle is dropped before the old crate is destroyed, so the slot no longer lists it
        // while it goes.
        m_EquippedItems[static_cast<std::size_t>(place)].Reset();
        DestroyItem(*held);
        // Raised before SetUpAttachmentItem, which picks the slot's model from the crate's level:
        // two level 3 crates leave one crate at level 4 and the level 4 model.
        item.SetLevel(item.Level() + 1);
    }
    SetUpAttachmentItem(slot, item);
    // Saving reads the levels back from the slots, so it has to follow the slot's setup.
    SaveDatas();
    UpdatePlayerGunAttachments();
    return merge ? FitResult::Merged : FitResult::Fitted;
}

// The level is applied as given, without asking the slot's Accepts. True means only that the slot
// belongs to this gun; an empty slot also returns true, with nothing changed or saved.
bool GunBuilder::UpdateEquipAttachment(AttachmentSlot& slot, int level)
{
    const int place = SlotPlace(slot);
    if (place < 0) {
        return false;
    }
    if (IAttachmentItem* item = ItemAt(place)) {
        item->SetLevel(level);
        SetUpAttachment(slot, level);
        SaveDatas();
        UpdatePlayerGunAttachments();
    }
    return true;
}

bool GunBuilder::UnequipAttachment(AttachmentSlot& slot)
{
    const int place = SlotPlace(slot);
    if (place < 0 || ItemAt(place) == nullptr) {
        return false;
    }
    // Unfit neither saves nor touches the stats, so both follow here, once the slot has its
    // default model.
    Unfit(place);
    SaveDatas();
    UpdatePlayerGunAttachments();
    return true;
}

bool GunBuilder::UnequipAttachment(IAttachmentItem& item)
{
    AttachmentSlot* slot = dynamic_cast<AttachmentSlot*>(item.EquippingSlot());
    // The crate's own link is not enough: this gun must also list that very crate at that place.
    // For a slot of another gun SlotPlace gives -1, ItemAt gives null, and the answer is false.
    return slot != nullptr && ItemAt(SlotPlace(*slot)) == &item && UnequipAttachment(*slot);
}

IAttachmentItem* GunBuilder::GetEquippedAttachmentItem(const AttachmentSlot& slot) const
{
    return ItemAt(SlotPlace(slot));
}

// Changes only what the slot shows and the gun's colours. Callers remain responsible for the crate
// handle, the save and the stats.
void GunBuilder::SetUpAttachment(AttachmentSlot& slot, int level)
{
    slot.SetUpAttachment(level);
    slot.SetIsActive(false);
    slot.SetShowLevel(level > 0);
    UpdateGunsColor(slot.CurrentGunAttachment());
}

// Ties slot and crate together in both directions, the handle in m_EquippedItems and the crate's
// EquippingSlot; UnequipAttachment relies on the two agreeing. The slot must be one of this gun's,
// since its place is used as an index unchecked.
void GunBuilder::SetUpAttachmentItem(AttachmentSlot& slot, IAttachmentItem& item)
{
    SetUpAttachment(slot, item.Level());
    m_EquippedItems[static_cast<std::size_t>(SlotPlace(slot))] = &item.ItemComponent();
    item.SetEquippingSlot(&slot);
    item.ItemComponent().GetTransform().SetPosition(slot.GetTransform().Position());
    item.Hide(true);
}

// `place` must be a valid index. The crate itself survives and is only unlinked; whoever took it
// out decides where it goes.
void GunBuilder::Unfit(int place)
{
    AttachmentSlot* slot = m_AttachmentSlots[static_cast<std::size_t>(place)].Get();
    if (IAttachmentItem* item = ItemAt(place)) {
        item->SetEquippingSlot(nullptr);
    }
    m_EquippedItems[static_cast<std::size_t>(place)].Reset();
    if (slot != nullptr) {
        // The badge keeps its level display on: at level 0 it shows the empty look.
        slot->SetUpAttachment(0);
        UpdateGunsColor(slot->CurrentGunAttachment());
    }
}

// The grid destroys the crate when there is one, and the world does so directly otherwise. Callers
// reset their handle first.
void GunBuilder::DestroyItem(IAttachmentItem& item)
{
    item.SetEquippingSlot(nullptr);
    if (IAttachmentItemSource* grid = IAttachmentItemSource::Find(GetWorld())) {
        grid->DestroyAttachmentItem(item);
    } else {
        GetWorld().Destroy(item.ItemComponent().GetObject());
    }
}

void GunBuilder::SaveDatas()
{
    const PlayerGun* playerGun = GetPlayerGun();
    SaveManager* saves = SaveManager::Instance();
    if (saves == nullptr || playerGun == nullptr) {
        spdlog::warn("GunBuilder on '{}': {}; the fitted levels are not saved", GetObject().Name(),
                     saves == nullptr ? "no save store" : "no PlayerGun beside it");
        return;
    }
    const int gunId = playerGun->GetGunData().Id;
    GunBuildSaveData& gunRecord = saves->GetGunBuildSaveData();
    GunSaveData& record = gunRecord.GetGunSaveData(gunId);
    SupplySaveData& supply = saves->GetSupplySaveData();
    // All slots are written, not just the one that changed, because moving a crate between two
    // slots of the same gun alters both levels in a single save.
    for (const engine::Ref<AttachmentSlot>& ref : m_AttachmentSlots) {
        if (const AttachmentSlot* slot = ref.Get()) {
            record.SetAttachmentLevel(slot->Index(), slot->AttachmentLevel());
            // The in-memory record is updated in either case; an open move adds the pending fit
            // and holds back the file write below.
            if (supply.IsMoveOpen()) {
                supply.NotePendingFit(gunId, slot->Index(), slot->AttachmentLevel());
            }
        }
    }
    if (!supply.IsMoveOpen()) {
        gunRecord.Save();  // the gun alone changed: its one file is written whole
    }
    // Otherwise the grid is saving a move between itself and this gun: it writes both
    // records in an order a kill cannot break (SupplySaveData.h).
}

// A model that does not control the colour leaves the gun as it is, so taking out a colouring
// attachment changes the colours only if the default model sets its own. While loading, slots are
// set up in list order and the last colouring model wins.
void GunBuilder::UpdateGunsColor(const GunAttachment* model)
{
    Gun* gun = m_Gun.Get();
    if (gun == nullptr || model == nullptr || !model->ControlsColor()) {
        return;
    }
    gun->SetMainColor(model->MainColor());
    gun->SetSecondaryColor(model->SecondaryColor());
}

// Hands over the full list of current models each time rather than a difference, so a replaced or
// removed attachment cannot remain in the stats. Slots without a model add nothing.
void GunBuilder::UpdatePlayerGunAttachments()
{
    PlayerGun* playerGun = GetPlayerGun();
    if (playerGun == nullptr) {
        return;
    }
    std::vector<GunAttachment*> models;
    models.reserve(m_AttachmentSlots.size());
    for (const engine::Ref<AttachmentSlot>& ref : m_AttachmentSlots) {
        const AttachmentSlot* slot = ref.Get();
        if (GunAttachment* model = slot != nullptr ? slot->CurrentGunAttachment() : nullptr) {
            models.push_back(model);
        }
    }
    playerGun->SetUpAttachments(models);
}

void GunBuilder::ClearAttachmentItems()
{
    for (std::size_t place = 0; place < m_EquippedItems.size(); ++place) {
        // The crate is fetched before its handle is reset, since ItemAt reads that same handle.
        IAttachmentItem* item = ItemAt(static_cast<int>(place));
        m_EquippedItems[place].Reset();
        if (item != nullptr) {
            DestroyItem(*item);
        }
    }
}

// ---- Badges -------------------------------------------------------------------------------

void GunBuilder::ShowAttachmentsUI()
{
    GetTransform().SetLocalScale(glm::vec3(m_WorkshopScale));
    GetTransform().SetLocalPosition(m_WorkshopOffset);
    for (AttachmentSlot* slot : AttachmentSlots()) {
        slot->SetShowUI(true);
    }
}

void GunBuilder::HideAttachmentsUI()
{
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    for (AttachmentSlot* slot : AttachmentSlots()) {
        slot->SetShowUI(false);
    }
}

// ---- Properties ---------------------------------------------------------------------------

std::vector<AttachmentSlot*> GunBuilder::AttachmentSlots() const
{
    std::vector<AttachmentSlot*> slots;
    slots.reserve(m_AttachmentSlots.size());
    // Slots that are gone are left out, so a position in the returned list is not a place in
    // m_AttachmentSlots and must not be used with ItemAt.
    for (const engine::Ref<AttachmentSlot>& ref : m_AttachmentSlots) {
        if (AttachmentSlot* slot = ref.GetLive()) {
            slots.push_back(slot);
        }
    }
    return slots;
}

// Searches by the slot's own index, the number used in the save, which need not equal its place.
// If two slots share an index the first one is returned.
AttachmentSlot* GunBuilder::FindSlot(int index) const
{
    for (AttachmentSlot* slot : AttachmentSlots()) {
        if (slot->Index() == index) {
            return slot;
        }
    }
    return nullptr;
}

// Compares addresses, so it identifies the slot object itself and not one with an equal index.
int GunBuilder::SlotPlace(const AttachmentSlot& slot) const
{
    for (std::size_t place = 0; place < m_AttachmentSlots.size(); ++place) {
        if (m_AttachmentSlots[place].Get() == &slot) {
            return static_cast<int>(place);
        }
    }
    return -1;
}

// Accepts any number, including the -1 SlotPlace gives for a foreign slot, and answers null for
// it. A crate destroyed elsewhere also reads as null, because only a live handle is followed.
IAttachmentItem* GunBuilder::ItemAt(int place) const
{
    if (place < 0 || static_cast<std::size_t>(place) >= m_EquippedItems.size()) {
        return nullptr;
    }
    return dynamic_cast<IAttachmentItem*>(m_EquippedItems[static_cast<std::size_t>(place)].GetLive());
}

std::vector<std::string> GunBuilder::ContentProblems(const std::string& where) const
{
    std::vector<std::string> problems;
    if (m_AttachmentSlots.empty()) {
        problems.push_back(where + ": the GunBuilder lists no m_AttachmentSlots (nothing to fit crates into)");
    }
    if (m_Gun.Get() == nullptr || m_Gun->GunBody() == nullptr) {
        problems.push_back(where + ": the GunBuilder's m_Gun names no Gun with a body (the slots would not follow it)");
    }
    // Written as a negation so that a NaN scale is reported too; `m_WorkshopScale <= 0` would let
    // it through.
    if (!(m_WorkshopScale > 0.0f)) {
        problems.push_back(fmt::format("{}: the GunBuilder's m_WorkshopScale {} is not above 0 (the gun would vanish "
                                       "from the turntable)",
                                       where, m_WorkshopScale));
    }
    std::set<int> indexes;
    for (std::size_t place = 0; place < m_AttachmentSlots.size(); ++place) {
        const std::string slotWhere = where + ": m_AttachmentSlots/" + std::to_string(place);
        const AttachmentSlot* slot = m_AttachmentSlots[place].Get();
        if (slot == nullptr) {
            problems.push_back(slotWhere + ": names no AttachmentSlot");
            continue;
        }
        // insert reports false in `second` when the index was already seen, so the later of two
        // clashing slots is the one named.
        if (!indexes.insert(slot->Index()).second) {
            problems.push_back(slotWhere + ": m_Index " + std::to_string(slot->Index()) +
                               " is used by another slot of this gun (their saved levels would mix)");
        }
        // The slot's own problems join the list with its place and object name in front, so a line
        // can be traced to one slot of one gun.
        for (std::string& problem : slot->ContentProblems(slotWhere + " ('" + slot->GetObject().Name() + "')")) {
            problems.push_back(std::move(problem));
        }
    }
    return problems;
}

}  // namespace Tallowgate
