// The gun builder on every gun template: it fits crates (IAttachmentItem) into the gun's
// attachment slots, keeps the fitted levels in the gun's progress record, recolours the gun
// from its attachments and hands the slots' models to the PlayerGun, which moves damage, fire
// rate and range from the table's base values towards their maximum by the models' shares.
//
// How the merge grid fits a dragged crate (see also AttachmentSlot.h):
//   CanEquipAttachmentItem(slot, item)  the slot is this gun's, the crate is in its range, and
//                                       an occupied slot holds a crate of the same level
//   EquipAttachment(slot, item)         the drop: checks all of that first and changes nothing
//                                       when refused; fitting onto an equal crate merges them
//                                       (the old crate is destroyed, the dropped one rises a
//                                       level once the fit has succeeded: the caller does not
//                                       raise it); a crate fitted in another slot of this gun
//                                       is taken out of that slot first
//   UnequipAttachment(item or slot)     a crate dragged out of its slot back to the grid
//   UpdateEquipAttachment(slot, level)  a fitted crate's level changed by the grid
//   GetEquippedAttachmentItem(slot)     the crate in a slot, or null
// Each change re-derives the gun's stats and is saved at once, except while the merge grid
// is saving a move between itself and the gun (SupplySaveData::BeginMove): then the levels
// go to the supply record's pending fit and the grid writes both records in a safe order.
#pragma once

#include "game/runner/Gun.h"
#include "game/runner/PlayerGun.h"
#include "game/workshop/AttachmentSlot.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>  // Required for: the gun's place on the turntable

#include <string>
#include <vector>

namespace Tallowgate {

class GunBuildSaveData;
class IAttachmentItem;

class GunBuilder final : public engine::Component {
public:
    // What a drop into a slot did.
    enum class FitResult { Refused, Fitted, Merged };

    static void DeclareFields(engine::FieldList<GunBuilder>& f);

    // Room for a gun's slots from the start: a copy switched on mid-run allocates nothing.
    GunBuilder() { m_EquippedItems.reserve(k_SlotsReserved); }

    // ---- Loading ------------------------------------------------------------------------
    // Restores this gun's fitted crates from `saveData`: each slot with a saved level gets a
    // crate of that level from the grid and its model, each other slot its default model;
    // then the stats. Nothing is saved. Without a grid the models and stats are restored with
    // no crate behind them. Later changes are saved into the save store's gun record.
    void SetUpSaveData(GunBuildSaveData& saveData);

    // ---- Fitting ------------------------------------------------------------------------
    [[nodiscard]] bool CanEquipAttachmentItem(const AttachmentSlot& slot, const IAttachmentItem& item) const;
    FitResult EquipAttachment(AttachmentSlot& slot, IAttachmentItem& item);
    // The fitted crate now has `level`: the slot shows its model. True for a slot of this gun
    // (an empty one changes nothing), false otherwise.
    bool UpdateEquipAttachment(AttachmentSlot& slot, int level);
    // Takes the crate out of `slot`; the slot shows its default model. False when the slot is
    // not this gun's or holds no crate.
    bool UnequipAttachment(AttachmentSlot& slot);
    // Takes `item` out of its slot; false when it is not fitted to this gun.
    bool UnequipAttachment(IAttachmentItem& item);
    // The crate fitted in `slot`, or null.
    [[nodiscard]] IAttachmentItem* GetEquippedAttachmentItem(const AttachmentSlot& slot) const;

    // ---- Badges -------------------------------------------------------------------------
    // The slots' badges pop in (the workshop) or shrink away (the run). Showing them also
    // stands the gun on the turntable as the workshop frames it: at its workshop scale, so
    // that a small pistol and a long rifle fill about the same share of the screen, and at
    // its workshop offset from the turntable's centre, so that its whole length with the
    // badges stays on screen. Hiding them gives the gun back its own size for the run (the
    // runner places it itself).
    void ShowAttachmentsUI();
    void HideAttachmentsUI();
    // The size the gun is shown at on the turntable, and where it stands there.
    [[nodiscard]] float WorkshopScale() const { return m_WorkshopScale; }
    [[nodiscard]] const glm::vec3& WorkshopOffset() const { return m_WorkshopOffset; }

    // ---- Properties ---------------------------------------------------------------------
    // The gun's slots in slot order (the barrel first), live ones only.
    [[nodiscard]] std::vector<AttachmentSlot*> AttachmentSlots() const;
    [[nodiscard]] PlayerGun* GetPlayerGun() const { return m_PlayerGun.GetLive(); }
    // The slot of this gun with `index`, or null.
    [[nodiscard]] AttachmentSlot* FindSlot(int index) const;
    // Whether `slot` is one of this gun's.
    [[nodiscard]] bool Owns(const AttachmentSlot& slot) const { return SlotPlace(slot) >= 0; }

    // What is wrong with the gun's slots as content, each line starting with `where`.
    [[nodiscard]] std::vector<std::string> ContentProblems(const std::string& where) const;

    void Awake() override;
    void OnDestroy() override;

private:
    // The place of `slot` in m_AttachmentSlots, or -1.
    [[nodiscard]] int SlotPlace(const AttachmentSlot& slot) const;
    [[nodiscard]] IAttachmentItem* ItemAt(int place) const;
    void SetUpAttachment(AttachmentSlot& slot, int level);
    void SetUpAttachmentItem(AttachmentSlot& slot, IAttachmentItem& item);
    // Takes the crate out of the slot at `place` without saving or re-deriving the stats.
    void Unfit(int place);
    void DestroyItem(IAttachmentItem& item);
    void SaveDatas();
    void UpdateGunsColor(const GunAttachment* model);
    void UpdatePlayerGunAttachments();
    void ClearAttachmentItems();

    engine::Ref<Gun> m_Gun;
    static constexpr std::size_t k_SlotsReserved = 8;
    std::vector<engine::Ref<AttachmentSlot>> m_AttachmentSlots;
    // Editor: the gun on the turntable. The slots' badges and drop zones are laid out for it.
    float m_WorkshopScale = 1.0f;
    glm::vec3 m_WorkshopOffset{0.0f};

    engine::Ref<PlayerGun> m_PlayerGun;
    // The crate fitted in each slot (by place in m_AttachmentSlots), as a handle on its component.
    std::vector<engine::Ref<engine::Component>> m_EquippedItems;
};

}  // namespace Tallowgate
