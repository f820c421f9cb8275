// The merge grid of the workshop: crates lie in the cells of a grid on a platform beside the
// gun; one finger drags them. A crate dropped on a crate of its level merges into one of the
// next level, dropped on an empty cell it moves there, dropped on a highlighted slot of the
// gun it is fitted, and anywhere else it goes back. The grid is kept in the supply record
// (SupplySaveData) after every change. One instance; the first stays and a newcomer removes
// itself. The live grid is also the world's crate source for the gun builder, which restores
// fitted crates through it and hands merged-away crates back to it. A drop that also changes
// the gun's slots is saved as one move: the grid record first (carrying the slot levels),
// then the gun record, so a kill at any moment neither loses nor doubles a crate
// (SupplySaveData.h tells the order).
//
// Grid geometry: position p is column p mod C and row p div C; the cell centres lie in the
// platform's local x-z plane, centred on its origin, m_GridWidth apart. Purchases, loading and
// saving use the nine positions 0 to 8 whatever C and R are; drops reach the cells below
// min(C x R, 9).
//
// Buying. The buy button broadcasts BuyAttachmentItemEvent; the grid places a crate of the
// event's level (never below the crate level now sold) in the first free cell and saves.
// What the button must do, in this order:
//   1. if NextFreePosition() < 0, nothing (no event, no money, no count);
//   2. broadcast BuyAttachmentItemEvent{CurrentLevel};
//   3. if LastPurchase() is nullptr, no crate was placed: stop (no money, no count);
//   4. if Inventory::SpendMoney(price) fails, call CancelPurchase() (the crate goes) and stop;
//   5. SupplySaveData::OnBuyAction(levelUp); if levelUp, CheckAttachmentItemMinimumLevels().
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/AttachmentItemData.h"
#include "game/workshop/IAttachmentItemSource.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class Pointer;
class Transform;
}  // namespace engine

namespace Tallowgate {

class IAttachmentDropTarget;
class SupplySaveData;

class MergeController final : public engine::Component,
                              public IEventListener<BuyAttachmentItemEvent>,
                              public IAttachmentItemSource {
public:
    // Grid positions that are loaded, saved and offered to purchases.
    static constexpr int k_ItemCount = 9;
    // How far the finger's rays reach, and how high a dragged crate floats over the platform.
    static constexpr float k_RayDistance = 100.0f;
    static constexpr float k_DragLift = 0.1f;

    static void DeclareFields(engine::FieldList<MergeController>& f);

    // The live merge grid, or nullptr.
    [[nodiscard]] static MergeController* Instance() { return s_Instance.Get(); }

    // Every live crate, on the grid or fitted, in the order they were made.
    [[nodiscard]] std::vector<AttachmentItem*> AllAttachmentItems() const;
    // Drags are followed only while active (the weapons bag switches it off while open);
    // switching off cancels a drag, the crate going back.
    [[nodiscard]] bool IsActive() const { return m_Active; }
    void SetIsActive(bool active);
    // False when the grid's editor values were refused at load (see Initialize).
    [[nodiscard]] bool IsUsable() const { return !m_Refused; }

    // Loads the grid from the supply record (also done when the component starts). A cell
    // that already holds a crate keeps it, so loading twice makes no second crate. A grid
    // of width 0 or less, or without columns or rows, is refused with an error: nothing is
    // loaded, bought or saved, and the saved grid stays as it was.
    void Initialize();

    // The lowest free position 0 to 8, or -1 when the grid is full.
    [[nodiscard]] int NextFreePosition() const;
    // Places a crate of `level` (at least the crate level now sold) in the first free cell
    // and saves; nullptr (and nothing changed) when the grid is full or refused.
    AttachmentItem* BuyAttachmentItem(int level);
    // The crate the latest BuyAttachmentItemEvent placed, or nullptr when it placed none.
    [[nodiscard]] AttachmentItem* LastPurchase() const { return m_LastPurchase.GetLive(); }
    // Takes back the latest purchase (its price could not be paid): the crate goes and the
    // grid is saved without it. False when there is none to take back.
    bool CancelPurchase();

    // Makes a crate of `data` under the platform, placed and shown; the caller puts it in a
    // cell or a slot. Also used by the gun builder for the fitted crates it restores.
    AttachmentItem* SpawnAttachmentItem(const AttachmentItemData& data, bool animated);
    // Forgets the crate and destroys it (nothing for nullptr or a crate already going).
    void DestroyAttachmentItem(AttachmentItem* item);
    // The gun builder's side (IAttachmentItemSource): a crate of `level` for a slot, made as
    // above at cell 0 but in no cell; and a crate handed back, destroyed as above.
    IAttachmentItem* SpawnAttachmentItem(int level, bool animated) override;
    void DestroyAttachmentItem(IAttachmentItem& item) override;
    // After a run, when the gun builder lets go of its fitted crates: crates already gone are
    // skipped, and without a merge grid the crates still alive are destroyed directly.
    static void ClearFittedItems(std::span<const engine::Ref<AttachmentItem>> items);

    // Raises every crate below the crate level now sold to that level; fitted crates have
    // their slot rebuilt. The grid is saved when a grid crate changed.
    void CheckAttachmentItemMinimumLevels();

    // Puts every grid crate in its cell.
    void UpdateItemsPositionOnGrid();
    // A grid crate to its cell centre; a fitted crate to its slot, hidden.
    void UpdateItemPosition(AttachmentItem* item);
    // The position of the cell under `transform` (platform-local x and z, halves to the even
    // cell), or -1 when it lies off the grid or past the last saved position.
    [[nodiscard]] int GetPositionOnGrid(const engine::Transform& transform) const;
    // The platform-local centre of cell `position`.
    [[nodiscard]] glm::vec3 CellCentre(int position) const;
    // The crate in cell `position`, or nullptr.
    [[nodiscard]] AttachmentItem* GetAttachmentItemOnGrid(int position) const;
    // The crate under the finger, or nullptr.
    [[nodiscard]] AttachmentItem* DraggingItem() const { return m_CurrentDraggingItem.GetLive(); }
    [[nodiscard]] engine::SceneObject* Platform() const;

    // Ends a drag without a drop: the crate goes back to its cell or, hidden, to its slot;
    // every slot it touched is unlit. Nothing is saved (nothing changed).
    void CancelDrag();

    void OnEvent(BuyAttachmentItemEvent e) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Update() override;

    void PickUpAttachmentItem(const engine::Pointer& pointer);
    void MoveAttachmentItem(AttachmentItem& item, const engine::Pointer& pointer);
    void PlaceAttachmentItem(AttachmentItem& item);
    void EquipAttachmentItem(AttachmentItem& item, IAttachmentDropTarget& slot);
    void SaveDatas();
    // The nearest hit of the finger's ray on `layer`, as the hit collider's object and point.
    struct Hit {
        engine::SceneObject* Object = nullptr;
        glm::vec3 Point{0.0f};
    };
    [[nodiscard]] std::optional<Hit> CastPointer(const engine::Pointer& pointer, int layer) const;
    [[nodiscard]] SupplySaveData* Supply() const;
    void ClearCellOf(const AttachmentItem& item);

    // Editor values.
    int m_GridColumns = 3;
    int m_GridRows = 2;
    float m_GridWidth = 0.25f;
    engine::TemplateRef m_AttachmentItemTemplate;
    engine::Ref<engine::SceneObject> m_MergePlatform;

    std::array<engine::Ref<AttachmentItem>, k_ItemCount> m_AttachmentItemDic;
    std::vector<engine::Ref<AttachmentItem>> m_AllAttachmentItems;
    engine::Ref<AttachmentItem> m_CurrentDraggingItem;
    engine::Ref<AttachmentItem> m_LastPurchase;
    bool m_Active = false;
    bool m_Refused = false;
    bool m_Loaded = false;
    bool m_WarnedNoSaves = false;

    static inline engine::InstanceSlot<MergeController> s_Instance{engine::InstancePolicy::KeepFirst};
};

}  // namespace Tallowgate
