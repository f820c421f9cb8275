// The merge grid: loading and saving the cells, buying, and the finger's pick-up, drag and
// drop through ray casts against the crates' and the platform's layers.
#include "game/workshop/MergeController.h"

#include "game/audio/SoundPlayer.h"
#include "game/core/Constant.h"
#include "game/data/SaveManager.h"
#include "game/data/SupplySaveData.h"
#include "game/workshop/IAttachmentDropTarget.h"

#include "engine/input/PointerInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>  // Required for: std::nearbyint (exact halves go to the even cell), std::isfinite

namespace Tallowgate {

// Binds the five editor values only. The cells, the crate list, the drag and the flags stay out,
// since Initialize and play build them afresh.
void MergeController::DeclareFields(engine::FieldList<MergeController>& f)
{
    f.Add("m_GridColumns", &MergeController::m_GridColumns)
        .Add("m_GridRows", &MergeController::m_GridRows)
        .Add("m_GridWidth", &MergeController::m_GridWidth)
        .Add("m_AttachmentItemTemplate", &MergeController::m_AttachmentItemTemplate)
        .Add("m_MergePlatform", &MergeController::m_MergePlatform);
}

void MergeController::Awake()
{
    // Only the instance that wins the claim registers. Register overwrites whatever source the
    // world had, so a newcomer on its way out would otherwise take the live grid's place.
    if (s_Instance.Claim(*this)) {
        IAttachmentItemSource::Register(*this, *this);  // the gun builder's crates come from here
    }
}

void MergeController::OnEnable()
{
    EventManager::Instance().Subscribe<BuyAttachmentItemEvent>(this);
}

void MergeController::Start()
{
    // Until this has run, m_Active is false, so Update ignores the finger, and m_Loaded is false,
    // so SaveDatas does not write the cells.
    Initialize();
}

void MergeController::OnDisable()
{
    EventManager::Instance().Unsubscribe<BuyAttachmentItemEvent>(this);
    CancelDrag();  // the workshop closes or is switched off: the crate goes back
}

void MergeController::OnDestroy()
{
    // Unregister compares the pointer, so a newcomer that never registered can pass through here
    // without wiping the entry of the grid that stayed.
    IAttachmentItemSource::Unregister(GetWorld(), *this);
    s_Instance.Release(*this);
}

engine::SceneObject* MergeController::Platform() const
{
    // Without a platform set in the editor, the grid's own object becomes the parent of the crates
    // and the origin of the cell coordinates.
    engine::SceneObject* platform = m_MergePlatform.Get();
    return platform != nullptr ? platform : &GetObject();
}

SupplySaveData* MergeController::Supply() const
{
    SaveManager* saves = SaveManager::Instance();
    return saves != nullptr ? &saves->GetSupplySaveData() : nullptr;
}

// ---- Loading and saving ---------------------------------------------------------------------

void MergeController::Initialize()
{
    // An infinite width would pass the test against 0, so it is ruled out separately. CellCentre
    // multiplies by the width and GetPositionOnGrid divides by it.
    const bool widthUsable = std::isfinite(m_GridWidth) && m_GridWidth > 0.0f;
    if (!widthUsable || m_GridColumns < 1 || m_GridRows < 1) {
        spdlog::error("MergeController on '{}': the grid needs a cell width above 0 and at least one column and "
                      "row, but m_GridWidth is {}, m_GridColumns {} and m_GridRows {}; the grid is not loaded and "
                      "the saved grid is left as it is",
                      GetObject().Name(), m_GridWidth, m_GridColumns, m_GridRows);
        // This flag outlives the call: buying, saving, switching on and finding a cell all test
        // it, until a later Initialize finds usable values.
        m_Refused = true;
        m_Active = false;
        return;
    }
    m_Refused = false;
    m_Active = true;
    m_Loaded = true;
    SupplySaveData* supply = Supply();
    if (supply == nullptr) {
        spdlog::warn("MergeController on '{}': no save store; the grid starts empty", GetObject().Name());
    }
    for (int position = 0; supply != nullptr && position < k_ItemCount; ++position) {
        if (GetAttachmentItemOnGrid(position) != nullptr) {
            continue;  // loaded already: one crate per cell
        }
        const std::optional<AttachmentSaveData> record = supply->GetGridAttachmentItemData(position);
        // A missing record and a level of 0 or less both mean an empty cell.
        if (!record || record->Level <= 0) {
            continue;
        }
        if (AttachmentItem* item = SpawnAttachmentItem({record->Level, position}, false)) {
            m_AttachmentItemDic[static_cast<std::size_t>(position)] = item;
        }
    }
    // Spawning leaves a crate at no particular place, so one pass at the end moves every crate to
    // its cell, including those kept from an earlier load.
    UpdateItemsPositionOnGrid();
}

void MergeController::SaveDatas()
{
    SupplySaveData* supply = Supply();
    // PlaceAttachmentItem opens a move before it knows how the drop ends, so an open move is
    // closed here even when the cells themselves may not be written.
    if (m_Refused || !m_Loaded) {
        if (supply != nullptr && supply->IsMoveOpen()) {
            supply->EndMoveWithoutGrid();  // the gun's part of the drop is still saved
        }
        return;  // a grid that never loaded must not write an empty grid over the player's
    }
    if (supply == nullptr) {
        if (!m_WarnedNoSaves) {
            spdlog::warn("MergeController on '{}': no save store; the grid is not saved", GetObject().Name());
            m_WarnedNoSaves = true;
        }
        return;
    }
    // Empty cells are written too. When a crate has moved from cell 2 to cell 5, the same pass
    // clears the record of 2 and fills that of 5, so it is not stored twice.
    for (int position = 0; position < k_ItemCount; ++position) {
        const AttachmentItem* item = GetAttachmentItemOnGrid(position);
        supply->SetGridAttachmentItemData(position, item != nullptr ? std::optional(AttachmentSaveData{item->Level()})
                                                                    : std::nullopt);
    }
    if (supply->IsMoveOpen()) {
        supply->EndMove();  // the grid, and the gun when a slot changed, in a kill-safe order
    } else {
        supply->Save();
    }
}

// ---- Crates ---------------------------------------------------------------------------------

std::vector<AttachmentItem*> MergeController::AllAttachmentItems() const
{
    // The result is a separate list, so a caller can go on looping over it while crates are made
    // or destroyed. Crates whose destruction has been requested are left out.
    std::vector<AttachmentItem*> items;
    items.reserve(m_AllAttachmentItems.size());
    for (const engine::Ref<AttachmentItem>& ref : m_AllAttachmentItems) {
        if (AttachmentItem* item = ref.GetLive(); item != nullptr && !item->GetObject().IsDestroyRequested()) {
            items.push_back(item);
        }
    }
    return items;
}

// Makes the object under the platform and enters it in the crate list, but in no cell: the
// position in `data` is only a number the crate carries. The caller must put it in
// m_AttachmentItemDic or a slot, or SaveDatas will not see it.
AttachmentItem* MergeController::SpawnAttachmentItem(const AttachmentItemData& data, bool animated)
{
    if (!m_AttachmentItemTemplate) {
        spdlog::error("MergeController on '{}': m_AttachmentItemTemplate is empty; no crate of level {} is made",
                      GetObject().Name(), data.Level);
        return nullptr;
    }
    engine::SceneObject& object = engine::Instantiate(GetWorld(), *m_AttachmentItemTemplate, Platform());
    auto* item = object.GetComponent<AttachmentItem>();
    if (item == nullptr) {
        spdlog::error("MergeController on '{}': the crate template '{}' has no AttachmentItem at its root",
                      GetObject().Name(), m_AttachmentItemTemplate->name);
        // The copy is already in the scene by now, so it has to be destroyed, or a useless object
        // would stay under the platform.
        GetWorld().Destroy(object);
        return nullptr;
    }
    item->SetIsPlaced(true);
    item->SetUp(data);
    item->Show(animated);
    // Entries that no longer resolve are dropped at each spawn, which keeps the list from growing
    // with every crate ever made.
    std::erase_if(m_AllAttachmentItems, [](const engine::Ref<AttachmentItem>& ref) { return !ref.Get(); });
    m_AllAttachmentItems.emplace_back(item);
    return item;
}

IAttachmentItem* MergeController::SpawnAttachmentItem(int level, bool animated)
{
    // Cell 0 is just a filler and may belong to another crate. Code that handles fitted crates
    // therefore must not take Position() as proof that the crate lies there.
    return SpawnAttachmentItem(AttachmentItemData{level, 0}, animated);
}

void MergeController::DestroyAttachmentItem(IAttachmentItem& item)
{
    auto* crate = dynamic_cast<AttachmentItem*>(&item.ItemComponent());
    if (crate == nullptr) {
        spdlog::error("MergeController on '{}': asked to destroy a crate of level {} it did not make; it is "
                      "destroyed directly",
                      GetObject().Name(), item.Level());
        GetWorld().Destroy(item.ItemComponent().GetObject());
        return;
    }
    DestroyAttachmentItem(crate);
}

// Searches all the cells instead of trusting Position(), because a fitted crate can carry the
// number of a cell that another crate holds.
void MergeController::ClearCellOf(const AttachmentItem& item)
{
    for (engine::Ref<AttachmentItem>& cell : m_AttachmentItemDic) {
        if (cell.Get() == &item) {
            cell.Reset();
        }
    }
}

// The drag, the list and the cell let go of the crate before the world is asked to destroy it. A
// second call for the same crate stops at the first test.
void MergeController::DestroyAttachmentItem(AttachmentItem* item)
{
    if (item == nullptr || item->GetObject().IsDestroyRequested()) {
        return;
    }
    // CancelDrag is not used here, as it would also send the crate back to its place. Unlighting
    // the slots it touched and forgetting it is enough.
    if (m_CurrentDraggingItem.Get() == item) {
        item->ClearSelectableSlots();
        m_CurrentDraggingItem.Reset();
    }
    std::erase_if(m_AllAttachmentItems,
                  [item](const engine::Ref<AttachmentItem>& ref) { return !ref.Get() || ref.Get() == item; });
    ClearCellOf(*item);  // a cell never points at a crate that is going
    GetWorld().Destroy(item->GetObject());
}

// Static, so that fitted crates can be cleared when the grid has already gone. While a grid lives,
// the crates go through it, so its list, cells and drag forget them as well.
void MergeController::ClearFittedItems(std::span<const engine::Ref<AttachmentItem>> items)
{
    MergeController* grid = Instance();
    for (const engine::Ref<AttachmentItem>& ref : items) {
        AttachmentItem* item = ref.GetLive();
        if (item == nullptr || item->GetObject().IsDestroyRequested()) {
            continue;  // went with the workshop
        }
        if (grid != nullptr) {
            grid->DestroyAttachmentItem(item);
        } else {
            item->GetWorld().Destroy(item->GetObject());
        }
    }
}

// With crates in cells 0, 1 and 3 the result is 2. A crate already marked for destruction does not
// count, so its cell is free at once.
int MergeController::NextFreePosition() const
{
    for (int position = 0; position < k_ItemCount; ++position) {
        if (GetAttachmentItemOnGrid(position) == nullptr) {
            return position;
        }
    }
    return -1;
}

AttachmentItem* MergeController::BuyAttachmentItem(int level)
{
    if (m_Refused) {
        spdlog::warn("MergeController on '{}': the grid was refused at load; no crate is bought", GetObject().Name());
        return nullptr;
    }
    const int position = NextFreePosition();
    if (position < 0) {
        return nullptr;  // full: nothing bought
    }
    const SupplySaveData* supply = Supply();
    const int minimum = supply != nullptr ? supply->CurrentLevel : 1;
    // The highest of the three levels wins: asked for level 2 while level 4 is sold, the crate is
    // of level 4; asked for 0 without a save store, it is of level 1.
    AttachmentItem* item = SpawnAttachmentItem({std::max({level, minimum, 1}), position}, true);
    if (item == nullptr) {
        return nullptr;
    }
    // The cell must be filled before SaveDatas, which reads the cells and would otherwise store
    // this one as empty.
    m_AttachmentItemDic[static_cast<std::size_t>(position)] = item;
    UpdateItemPosition(item);
    SaveDatas();
    return item;
}

void MergeController::OnEvent(BuyAttachmentItemEvent e)
{
    // Stored even when it is null, so a failed purchase also forgets the one before, and
    // CancelPurchase cannot take back an older crate.
    m_LastPurchase = BuyAttachmentItem(e.Level);
    if (e.Placed != nullptr && LastPurchase() != nullptr) {
        *e.Placed = true;  // the buy button pays only for a crate that is on the grid
    }
}

bool MergeController::CancelPurchase()
{
    AttachmentItem* item = LastPurchase();
    // Forgotten before the crate is destroyed, so a second call finds nothing and returns false.
    m_LastPurchase.Reset();
    if (item == nullptr) {
        return false;
    }
    if (m_CurrentDraggingItem.Get() == item) {
        CancelDrag();
    }
    DestroyAttachmentItem(item);
    SaveDatas();
    return true;
}

void MergeController::CheckAttachmentItemMinimumLevels()
{
    const SupplySaveData* supply = Supply();
    if (supply == nullptr) {
        return;
    }
    const int minimum = supply->CurrentLevel;
    bool gridChanged = false;
    for (AttachmentItem* item : AllAttachmentItems()) {
        if (item->Level() >= minimum) {
            continue;
        }
        item->SetLevel(minimum);
        // A fitted crate is hidden in its slot, so the slot is told the new level instead of the
        // crate being shown. It lies in no cell, so it gives no reason to save the grid.
        if (IAttachmentDropTarget* slot = item->EquippingSlot()) {
            slot->UpdateFittedLevel(minimum);
        } else {
            item->Show(true);
            gridChanged = true;
        }
    }
    if (gridChanged) {
        SaveDatas();  // raised crates must not come back at their old level
    }
}

// ---- Geometry -------------------------------------------------------------------------------

glm::vec3 MergeController::CellCentre(int position) const
{
    // Keeps the division and the remainder below valid when the editor value is 0 or less.
    const int columns = std::max(m_GridColumns, 1);
    const float c = static_cast<float>(position % columns);
    const float r = static_cast<float>(position / columns);
    const float w = m_GridWidth;
    // With 3 columns, 2 rows and a width of 0.25, position 4 is column 1, row 1: x = 0.25 * (1 +
    // 0.5 - 1.5) = 0 and z = 0.25 * (1 + 0.5 - 1) = 0.125.
    return {w * (c + 0.5f - 0.5f * static_cast<float>(columns)), 0.0f,
            w * (r + 0.5f - 0.5f * static_cast<float>(m_GridRows))};
}

int MergeController::GetPositionOnGrid(const engine::Transform& transform) const
{
    if (m_Refused || !(m_GridWidth > 0.0f)) {
        return -1;
    }
    // The inverse of CellCentre: take away the centre of the first cell, divide by the width and
    // round. With 3 columns, 2 rows and a width of 0.25, local x 0.1 gives 0.35 / 0.25 = 1.4, so
    // column 1, and z -0.1 gives 0.1, so row 0: position 1.
    const glm::vec3 local = Platform()->GetTransform().InverseTransformPoint(transform.Position());
    const float w = m_GridWidth;
    const float c = std::nearbyint((local.x - w * (0.5f - 0.5f * static_cast<float>(m_GridColumns))) / w);
    const float r = std::nearbyint((local.z - w * (0.5f - 0.5f * static_cast<float>(m_GridRows))) / w);
    // Written as a negated test so that a NaN coordinate, which fails every comparison, also ends
    // here. The casts below need values known to be in range.
    if (!(c >= 0.0f && c < static_cast<float>(m_GridColumns) && r >= 0.0f && r < static_cast<float>(m_GridRows))) {
        return -1;
    }
    const long position = static_cast<long>(c) + static_cast<long>(r) * m_GridColumns;
    return position < k_ItemCount ? static_cast<int>(position) : -1;  // past the saved cells: off the grid
}

AttachmentItem* MergeController::GetAttachmentItemOnGrid(int position) const
{
    if (position < 0 || position >= k_ItemCount) {
        return nullptr;
    }
    AttachmentItem* item = m_AttachmentItemDic[static_cast<std::size_t>(position)].GetLive();
    // A crate that is going reads as absent, which is why the callers can treat its cell as free.
    return item != nullptr && !item->GetObject().IsDestroyRequested() ? item : nullptr;
}

void MergeController::UpdateItemPosition(AttachmentItem* item)
{
    if (item == nullptr) {
        return;
    }
    if (IAttachmentDropTarget* slot = item->EquippingSlot()) {
        item->GetTransform().SetPosition(slot->FitPosition());
        item->Hide(true);
        return;
    }
    // A local position is right because spawning made the crate a child of the platform, whose
    // axes CellCentre uses. The slot position above is set in world space.
    item->GetTransform().SetLocalPosition(CellCentre(item->Position()));
}

void MergeController::UpdateItemsPositionOnGrid()
{
    for (int position = 0; position < k_ItemCount; ++position) {
        UpdateItemPosition(GetAttachmentItemOnGrid(position));
    }
}

// ---- The finger -----------------------------------------------------------------------------

void MergeController::SetIsActive(bool active)
{
    // The drag has to end first: once m_Active is false, Update returns before it looks at the
    // pointer, and the crate would hang in the air.
    if (!active) {
        CancelDrag();
    }
    m_Active = active && !m_Refused;
}

void MergeController::CancelDrag()
{
    // The reference is cleared even when the crate no longer exists, which is how Update gets rid
    // of a stale drag. A crate about to be destroyed is unlit but not moved.
    AttachmentItem* item = m_CurrentDraggingItem.Get();
    m_CurrentDraggingItem.Reset();
    if (item == nullptr) {
        return;
    }
    item->SetIsPlaced(true);
    item->ClearSelectableSlots();
    if (!item->GetObject().IsDestroyRequested()) {
        UpdateItemPosition(item);
    }
}

std::optional<MergeController::Hit> MergeController::CastPointer(const engine::Pointer& pointer, int layer) const
{
    engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld());
    engine::PointerInput* input = GetWorld().GetSystem<engine::PointerInput>();
    if (camera == nullptr || input == nullptr) {
        return std::nullopt;
    }
    // The viewport is set on a local copy, so the scene camera keeps its own.
    engine::Camera view = camera->View();
    view.SetViewport(input->GetScreen().Width(), input->GetScreen().Height());  // the pointer's pixels
    const engine::Camera::Ray ray = view.ScreenToRay(pointer.Position());
    const std::optional<engine::RaycastHit> hit = engine::PhysicsSystem::Of(GetWorld()).RayCast(
        ray.Origin, ray.Direction, k_RayDistance, engine::LayerMask::OfLayer(layer));
    engine::Collider* collider = hit ? hit->Collider.Get() : nullptr;
    if (collider == nullptr) {
        return std::nullopt;
    }
    return Hit{&collider->GetObject(), hit->Point};
}

void MergeController::Update()
{
    // An id that is set without a live crate behind it marks a stale drag. This stands before the
    // test of m_Active, so it is cleaned up on a switched-off grid too.
    if (m_CurrentDraggingItem.Id() != engine::ObjectId{} && DraggingItem() == nullptr) {
        CancelDrag();  // the dragged crate was destroyed
    }
    if (!m_Active) {
        return;
    }
    engine::PointerInput* input = GetWorld().GetSystem<engine::PointerInput>();
    if (input == nullptr) {
        return;
    }
    const engine::Pointer& pointer = input->GetPointer();
    if (pointer.PressedThisFrame()) {
        CancelDrag();  // a new press while dragging: the old drag ends, its crate goes back
        if (!pointer.IsCapturedByUi()) {
            PickUpAttachmentItem(pointer);
        }
    }
    // Read after the pick-up, so a press and release within one frame picks up, moves and places
    // the crate in a single Update. Moving comes before placing, so the drop uses the latest
    // point.
    AttachmentItem* item = DraggingItem();
    if (item != nullptr && (pointer.Held() || pointer.PressedThisFrame())) {
        MoveAttachmentItem(*item, pointer);
    }
    if (item != nullptr && pointer.ReleasedThisFrame()) {
        PlaceAttachmentItem(*item);
    }
}

void MergeController::PickUpAttachmentItem(const engine::Pointer& pointer)
{
    const std::optional<Hit> hit = CastPointer(pointer, Constant::Layer::AttachmentItemLayer());
    if (!hit) {
        return;
    }
    AttachmentItem* item = nullptr;
    // The collider may sit on a child of the crate, so the search climbs the parents until it
    // meets an AttachmentItem.
    for (engine::SceneObject* object = hit->Object; object != nullptr && item == nullptr; object = object->Parent()) {
        item = object->GetComponent<AttachmentItem>();
    }
    if (item == nullptr || item->GetObject().IsDestroyRequested()) {
        return;
    }
    // The crate's cell or slot keeps holding it throughout the drag; only the drop changes them.
    // That is what lets CancelDrag put it back without saving.
    m_CurrentDraggingItem = item;
    item->ClearSelectableSlots();  // every drag starts with no slot touched
    if (item->IsFitted()) {
        item->Show(true);  // it pops out of its slot
    }
    item->SetIsPlaced(false);
}

void MergeController::MoveAttachmentItem(AttachmentItem& item, const engine::Pointer& pointer)
{
    const std::optional<Hit> hit = CastPointer(pointer, Constant::Layer::MergePlatformItemLayer());
    if (!hit) {
        return;
    }
    engine::Transform& transform = item.GetTransform();
    // The hit point is in world space, while the lift is added in the platform's local space,
    // along its own up axis. GetPositionOnGrid ignores the height, so the lift does not affect the
    // drop.
    transform.SetPosition(hit->Point);
    transform.SetLocalPosition(transform.LocalPosition() + glm::vec3(0.0f, k_DragLift, 0.0f));
}

void MergeController::PlaceAttachmentItem(AttachmentItem& item)
{
    if (SupplySaveData* supply = Supply()) {
        supply->BeginMove();  // a drop may change the grid and the gun: SaveDatas writes both
    }
    if (IAttachmentDropTarget* slot = item.GetAttachingSlot()) {
        EquipAttachmentItem(item, *slot);
    } else {
        const int position = GetPositionOnGrid(item.GetTransform());
        // A grid crate dropped on its own cell changes nothing. A fitted crate passes even when
        // the numbers match, since its Position() does not mean it lies in that cell.
        if (position >= 0 && (item.IsFitted() || position != item.Position())) {
            AttachmentItem* other = GetAttachmentItemOnGrid(position);
            if (other != nullptr && other != &item && other->CanMerge(item)) {
                // The dragged crate survives and the one lying there goes: two crates of level 2
                // leave one of level 3. Clearing `other` sends the merge through the same steps as
                // a drop on an empty cell.
                item.LevelUp();
                item.Show(true);
                DestroyAttachmentItem(other);
                other = nullptr;
            }
            if (other == nullptr) {
                // The old place is given up before the new cell is filled. Otherwise the crate
                // would stand in two cells, or in a cell and a slot, and be saved in both.
                if (IAttachmentDropTarget* own = item.EquippingSlot()) {
                    own->Unfit();
                    item.SetEquippingSlot(nullptr);
                } else {
                    ClearCellOf(item);
                }
                m_AttachmentItemDic[static_cast<std::size_t>(position)] = &item;
                item.SetPosition(position);
            }
            // A cell holding a crate of another level changes nothing: crates never swap.
        }
        // Serves every outcome on the grid: an accepted crate settles in its new cell, a refused
        // one returns to its old cell or slot, which were left untouched.
        UpdateItemPosition(&item);
    }
    item.SetIsPlaced(true);
    item.ClearSelectableSlots();
    m_CurrentDraggingItem.Reset();
    // Runs even when the crate only went back, because it also closes the move opened at the top.
    SaveDatas();
}

void MergeController::EquipAttachmentItem(AttachmentItem& item, IAttachmentDropTarget& slot)
{
    AttachmentItem* occupant = slot.Occupant();
    if (occupant == &item) {
        item.GetTransform().SetPosition(slot.FitPosition());  // lifted and put back
        item.Hide(true);
        return;
    }
    // Both tests come before anything is unfitted, so a refused crate still has its cell or slot
    // to return to.
    if (!slot.CanTake(item) || (occupant != nullptr && !occupant->CanMerge(item))) {
        UpdateItemPosition(&item);  // it goes back where it came from
        return;
    }
    IAttachmentDropTarget* previous = item.EquippingSlot();
    if (previous != nullptr) {
        previous->Unfit();
        item.SetEquippingSlot(nullptr);
    }
    // Noted before Fit, which may change the occupant. `occupant` is not used after that call, as
    // the crate may have been merged away.
    const bool merge = occupant != nullptr;
    if (!slot.Fit(item)) {
        spdlog::error("MergeController on '{}': a slot that took a crate of level {} refused to fit it; the crate "
                      "goes back",
                      GetObject().Name(), item.Level());
        // The former slot is tried first. Failing that, the crate falls back to a cell.
        if (previous != nullptr && previous->Fit(item)) {
            UpdateItemPosition(&item);
            return;
        }
        // A crate that came from the grid still has its cell, since cells are cleared only after a
        // successful fit. One that came from a slot usually has none and takes the first free
        // cell.
        if (GetAttachmentItemOnGrid(item.Position()) != &item) {
            const int free = NextFreePosition();
            if (free < 0) {
                spdlog::error("MergeController on '{}': no free cell for the refused crate; it is kept at cell {}",
                              GetObject().Name(), item.Position());
            } else {
                m_AttachmentItemDic[static_cast<std::size_t>(free)] = &item;
                item.SetPosition(free);
            }
        }
        item.Show(true);
        UpdateItemPosition(&item);
        return;
    }
    if (merge) {
        // The slot raised the crate; the merge is told and heard as one on the grid is.
        EventManager::Instance().Broadcast(CrateLevelUpEvent{item.Level()});
        SoundPlayer::Of(GetWorld()).Play(SoundEffect::CrateMerge);
    }
    // Left until Fit has succeeded, so that the refusal above can still find the crate in its
    // cell.
    ClearCellOf(item);
    if (item.EquippingSlot() == nullptr) {
        item.SetEquippingSlot(&slot);  // the slot keeps the crate; the crate knows its slot
    }
    item.GetTransform().SetPosition(slot.FitPosition());
    item.Hide(true);
}

}  // namespace Tallowgate
