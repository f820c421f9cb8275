// The workshop with its screen for the guide's tests: the shipped stage, camera and merge
// grid, the UI canvas on a phone-sized screen, the pistol loaded with its fitted crates from a
// stand-in crate source, and the player's game level, grid and first slot as each case needs.
#pragma once

#include "tests/game/ui/ResultScreenTestWorld.h"
#include "tests/game/workshop/WorkshopTestWorld.h"

#include "game/data/GunBuildSaveData.h"
#include "game/data/SupplySaveData.h"
#include "game/runner/CameraManager.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/Inventory.h"
#include "game/ui/UIGunBuild.h"
#include "game/workshop/MergeController.h"

#include "engine/input/PointerInput.h"
#include "engine/render/SceneCamera.h"
#include "engine/ui/UiTree.h"

#include <map>

namespace guide_test {

struct Visit {
    int GameLevel = 1;
    std::map<int, int> Grid;  // position -> crate level
    int FittedLevel = 0;      // the first slot's crate, 0 for none
};

class GuideWorkshop {
public:
    static constexpr int k_Width = 540;
    static constexpr int k_Height = 960;

    result_test::ResultScreenTestWorld run;

    // Opens the workshop as the game flow does and shows its screen.
    explicit GuideWorkshop(const Visit& visit)
    {
        engine::PointerInput::Of(run.World())->GetScreen().SetSize({k_Width, k_Height});
        result_test::ResultScreenTestWorld::Record().GameLevel = visit.GameLevel;
        Tallowgate::SupplySaveData& supply = Tallowgate::SaveManager::Instance()->GetSupplySaveData();
        for (const auto& [position, level] : visit.Grid) {
            supply.SetGridAttachmentItemData(position, Tallowgate::AttachmentSaveData{level});
        }
        if (visit.FittedLevel > 0) {
            Tallowgate::SaveManager::Instance()->GetGunBuildSaveData().GetGunSaveData(1).SetAttachmentLevel(
                0, visit.FittedLevel);
        }
        m_Crates = &run.World().CreateObject("Crates").AddComponent<workshop_test::TestGrid>();
        for (const char* part : {"CameraRig", "WorkshopStage"}) {
            (void)engine::Instantiate(run.World(), part);
        }
        run.Tick(2);  // the grid loads its crates
        Tallowgate::GunLoadController::Instance()->LoadGun();
        Tallowgate::CameraManager::Instance()->FollowGunLoader();
        run.Tick();
        Show();
    }

    void Show() { Tallowgate::UIManager::Instance().Show<Tallowgate::UIGunBuild>(true); }
    [[nodiscard]] static Tallowgate::UIGunBuild& Screen()
    {
        return result_test::ResultScreenTestWorld::View<Tallowgate::UIGunBuild>();
    }
    [[nodiscard]] static Tallowgate::MergeController& Grid() { return *Tallowgate::MergeController::Instance(); }
    [[nodiscard]] static Tallowgate::GunBuilder& Gun()
    {
        return *Tallowgate::GunLoadController::Instance()->CurrentGunBuilder();
    }
    [[nodiscard]] static Tallowgate::AttachmentSlot& FirstSlot() { return *Gun().AttachmentSlots().front(); }

    // The player drags the crate of the grid's first cell into the gun's first slot.
    void FitFirstCrate()
    {
        Tallowgate::AttachmentItem* crate = Grid().GetAttachmentItemOnGrid(0);
        ASSERT_NE(crate, nullptr);
        const int level = crate->Level();
        Grid().DestroyAttachmentItem(crate);
        ASSERT_NE(Gun().EquipAttachment(FirstSlot(), m_Crates->Crate(level)), Tallowgate::GunBuilder::FitResult::Refused);
    }

    // Where a world point shows on the screen, in window pixels.
    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& world)
    {
        engine::Camera view = engine::SceneCamera::Main(run.World())->View();
        view.SetViewport(k_Width, k_Height);
        return glm::vec2(view.WorldToScreen(world));
    }
    // Where a marker's anchor point (its pivot) shows, in window pixels.
    [[nodiscard]] static glm::vec2 PivotOnScreen(engine::SceneObject& marker)
    {
        const auto node = engine::ui::UiTree::NodeOf(marker);
        EXPECT_TRUE(node.has_value()) << marker.Name() << " is laid out";
        if (!node) {
            return glm::vec2(-1.0f);
        }
        const glm::vec2 pivot = marker.GetComponent<engine::ui::RectTransform>()->Pivot();
        return node->Rect.Min + pivot * node->Rect.Size();
    }
    [[nodiscard]] static glm::vec2 CentreOf(engine::SceneObject& object)
    {
        const auto node = engine::ui::UiTree::NodeOf(object);
        EXPECT_TRUE(node.has_value()) << object.Name() << " is laid out";
        return node ? node->Rect.Center() : glm::vec2(-1.0f);
    }

private:
    workshop_test::TestGrid* m_Crates = nullptr;
};

}  // namespace guide_test
