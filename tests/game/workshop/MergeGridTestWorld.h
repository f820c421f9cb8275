// A workshop for the merge grid's tests: the shipped workshop stage with its platform, the
// save store on a folder of its own, the tables and the camera in the workshop view, and a
// finger that presses, drags and releases at the screen points of cells and slots.
#pragma once

#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/data/SaveStore.h"
#include "game/data/SupplySaveData.h"
#include "game/runner/CameraManager.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/IAttachmentDropTarget.h"
#include "game/workshop/MergeController.h"
#include "support/GameTestWorld.h"
#include "support/RunApp.h"
#include "support/WorkshopFinger.h"

#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace merge_test {

// A slot of the gun as the merge grid sees it: takes crates from a level up, holds one.
class FakeSlot final : public engine::Component, public Tallowgate::IAttachmentDropTarget {
public:
    engine::Component& DropTargetComponent() override { return *this; }
    bool CanTake(const Tallowgate::AttachmentItem& item) const override
    {
        const Tallowgate::AttachmentItem* occupant = Occupant();
        return item.Level() >= RequiresLevel && (occupant == nullptr || occupant == &item || occupant->CanMerge(item));
    }
    void SetHighlighted(bool highlighted) override { Highlighted = highlighted; }
    bool IsHighlighted() const override { return Highlighted; }
    void ShowFittedLevel(bool show) override { ShowsLevel = show; }
    Tallowgate::AttachmentItem* Occupant() const override { return m_Occupant.GetLive(); }
    bool Fit(Tallowgate::AttachmentItem& item) override
    {
        if (Tallowgate::AttachmentItem* old = Occupant(); old != nullptr && old != &item) {
            Tallowgate::MergeController::Instance()->DestroyAttachmentItem(old);
            item.SetLevel(item.Level() + 1);  // a merge: the slot raises the dropped crate
        }
        m_Occupant = &item;
        item.SetEquippingSlot(this);
        ++Fits;
        return true;
    }
    void Unfit() override
    {
        if (Tallowgate::AttachmentItem* old = Occupant()) {
            old->SetEquippingSlot(nullptr);
        }
        m_Occupant.Reset();
        ++Unfits;
    }
    void UpdateFittedLevel(int level) override { FittedLevel = level; }
    glm::vec3 FitPosition() const override { return GetTransform().Position(); }

    int RequiresLevel = 1;
    bool Highlighted = false;
    bool ShowsLevel = true;
    int Fits = 0;
    int Unfits = 0;
    int FittedLevel = 0;

private:
    engine::Ref<Tallowgate::AttachmentItem> m_Occupant;
};

class MergeGridTestWorld : public support::GameTestWorld {
public:
    MergeGridTestWorld() : m_Data(support::MakeTempDir("tg-merge-"))
    {
        World().Services().Get<engine::DataFolder>().SetPath(m_Data);
        for (const char* manager : {"SaveManager", "DataManager", "CameraRig"}) {
            (void)engine::Instantiate(World(), manager);
        }
    }
    ~MergeGridTestWorld() { std::filesystem::remove_all(m_Data); }
    MergeGridTestWorld(const MergeGridTestWorld&) = delete;
    MergeGridTestWorld& operator=(const MergeGridTestWorld&) = delete;

    [[nodiscard]] static Tallowgate::SupplySaveData& Supply() { return Tallowgate::SaveManager::Instance()->GetSupplySaveData(); }

    // Stores `grid` (position -> level) as the saved grid, then opens the workshop.
    Tallowgate::MergeController& Open(const std::map<int, int>& grid = {})
    {
        for (const auto& [position, level] : grid) {
            Supply().SetGridAttachmentItemData(position, Tallowgate::AttachmentSaveData{level});
        }
        Supply().Save();
        (void)engine::Instantiate(World(), "WorkshopStage");
        Tallowgate::CameraManager::Instance()->FollowGunLoader();
        Tick(2);
        Tallowgate::MergeController* controller = Tallowgate::MergeController::Instance();
        EXPECT_NE(controller, nullptr) << "the workshop stage carries the merge grid";
        return *controller;
    }
    [[nodiscard]] static Tallowgate::MergeController& Grid() { return *Tallowgate::MergeController::Instance(); }

    // The grid as its file holds it: position -> level of every crate.
    [[nodiscard]] std::map<int, int> SavedGrid() const
    {
        const auto settings = Tallowgate::SaveSettings::LoadFromFile(
            m_World.GetContent().Resolve(std::string(Tallowgate::SaveManager::k_SettingsFile)));
        return GridOf(Tallowgate::SaveStore(m_Data, settings).Get<Tallowgate::SupplySaveData>());
    }
    [[nodiscard]] static std::map<int, int> GridOf(const Tallowgate::SupplySaveData& supply)
    {
        std::map<int, int> grid;
        for (int p = 0; p < Tallowgate::MergeController::k_ItemCount; ++p) {
            if (const auto record = supply.GetGridAttachmentItemData(p); record && record->Level > 0) {
                grid[p] = record->Level;
            }
        }
        return grid;
    }
    // The grid as the merge grid holds it now.
    [[nodiscard]] static std::map<int, int> LiveGrid() { return support::WorkshopFinger::LiveGrid(); }

    // ---- The finger ----------------------------------------------------------------------
    [[nodiscard]] engine::Pointer& Finger() { return m_Finger.Pointer(); }
    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& world) { return m_Finger.ScreenOf(world); }
    // The world point of the platform's surface over cell `position` (lifted to the crate's
    // middle with `overCrate`).
    [[nodiscard]] static glm::vec3 CellPoint(int position, bool overCrate = false)
    {
        return support::WorkshopFinger::CellPoint(position, overCrate ? support::WorkshopFinger::k_CrateMiddle : 0.0f);
    }
    // A point of the platform's surface plane, in world x and z.
    [[nodiscard]] static glm::vec3 SurfacePoint(float x, float z)
    {
        const glm::vec3 on = Grid().Platform()->GetTransform().Position();
        return {x, on.y, z};
    }
    void PressAt(const glm::vec3& world) { m_Finger.Press(ScreenOf(world)); }
    void MoveTo(const glm::vec3& world) { m_Finger.MoveTo(ScreenOf(world)); }
    void ReleaseAt(const glm::vec3& world) { m_Finger.Release(ScreenOf(world)); }
    // Press on the crate of cell `from`, drag to `to` and let go there.
    void Drag(int from, const glm::vec3& to)
    {
        PressAt(CellPoint(from, true));
        MoveTo(to);
        ReleaseAt(to);
    }
    void Drag(int from, int to) { Drag(from, CellPoint(to)); }

    // A slot of the gun standing on the bench at world (x, z), with a trigger box around it.
    FakeSlot& MakeSlot(float x, float z, int requiresLevel = 1, float size = 0.4f)
    {
        engine::SceneObject& object = m_World.CreateObject("Slot");
        object.SetTag("AttachmentSlot");
        object.GetTransform().SetPosition(SurfacePoint(x, z) + glm::vec3(0.0f, 0.2f, 0.0f));
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize(glm::vec3(size));
        box.SetTrigger(true);
        auto& slot = object.AddComponent<FakeSlot>();
        slot.RequiresLevel = requiresLevel;
        return slot;
    }
    // A crate of `level` fitted to `slot`, as the gun builder restores one.
    Tallowgate::AttachmentItem& FitCrate(FakeSlot& slot, int level)
    {
        Tallowgate::AttachmentItem* item = Grid().SpawnAttachmentItem({level, 0}, false);
        EXPECT_NE(item, nullptr);
        slot.Fit(*item);
        Grid().UpdateItemPosition(item);
        Tick(12);  // hidden at the slot
        return *item;
    }

    [[nodiscard]] const std::string& DataFolder() const { return m_Data; }

private:
    std::string m_Data;
    support::WorkshopFinger m_Finger{*this};
};

}  // namespace merge_test
