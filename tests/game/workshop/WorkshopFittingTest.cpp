// Fitting crates into the gun, played as the player plays it: the shipped game opens its
// workshop, and only the finger acts: it taps the buy button, drags one crate onto another
// to merge them and drags the merged crate onto a slot of the pistol on the turntable. The
// gun's damage and the save files tell whether the grid and the gun builder met.
#include "game/core/GameMain.h"
#include "game/core/GameTypes.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/data/SaveStore.h"
#include "game/data/SupplySaveData.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/Inventory.h"
#include "game/ui/UIBuyCrateButton.h"
#include "game/ui/UIGunBuild.h"
#include "game/ui/UIManager.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/MergeController.h"
#include "support/EventCounter.h"
#include "support/GameTestWorld.h"
#include "support/RunApp.h"
#include "support/WorkshopFinger.h"

#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FrameDrawer.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tallowgate::AttachmentItem;
using Tallowgate::AttachmentSlot;
using Tallowgate::GunBuilder;
using Tallowgate::MergeController;
using Cells = std::map<int, int>;  // cell -> crate level

constexpr int k_Pistol = 1;  // the gun the player starts with
constexpr int k_Barrel = 0;  // levels 1 to 4
constexpr int k_Sight = 1;   // levels 2 to 6

class WorkshopFittingTest : public ::testing::Test {
protected:
    // What the player's device holds before the game starts (nothing by default).
    virtual void BeforeStart() {}

    void SetUp() override
    {
        m_World.World().Services().Get<engine::DataFolder>().SetPath(m_Data);
        BeforeStart();
        (void)engine::Instantiate(m_World.World(), "GameMain");
        m_World.Tick();  // the SDK reports ready: the workshop opens
        ASSERT_EQ(Tallowgate::GameMain::Existing()->CurrentState(), Tallowgate::States::GunBuild);
        // The player's savings: the first crate is free, the second costs 100.
        Tallowgate::Inventory::Instance().UpdatePlayerMoney(1000);
        Tallowgate::UIManager::Instance().GetView<Tallowgate::UIGunBuild>()->UpdateBuyStatus();
        m_World.TickSeconds(1.0f);  // the screen and the badges settle
        ASSERT_NE(MergeController::Instance(), nullptr);
        ASSERT_NE(Gun(), nullptr);
        ASSERT_EQ(Gun()->GetPlayerGun()->GetGunData().Id, k_Pistol);
    }
    void TearDown() override { std::filesystem::remove_all(m_Data); }

    static MergeController& Grid() { return *MergeController::Instance(); }
    static GunBuilder* Gun() { return Tallowgate::GunLoadController::Instance()->CurrentGunBuilder(); }
    static AttachmentSlot& Slot(int index) { return *Gun()->FindSlot(index); }

    // ---- The finger ----------------------------------------------------------------------
    static constexpr int k_DragSteps = 8;
    static constexpr float k_SettleSeconds = 0.5f;  // the crate and the slot's model settle
    void Tap(glm::vec2 screen) { m_Finger.Tap(screen); }
    void Hold(glm::vec2 from, glm::vec2 to) { m_Finger.Hold(from, to, k_DragSteps); }
    void LetGo(glm::vec2 at) { m_Finger.LetGo(at, k_SettleSeconds); }
    void Drag(glm::vec2 from, glm::vec2 to) { m_Finger.Drag(from, to, k_DragSteps, k_SettleSeconds); }
    // Whether the dragged crate stands in the slot's drop zone (its trigger box).
    static bool InDropZone(const AttachmentItem& crate, const AttachmentSlot& slot)
    {
        const auto* zone = slot.GetObject().GetComponent<engine::BoxCollider>();
        if (zone == nullptr || !zone->IsActiveAndEnabled()) {
            return false;
        }
        const glm::vec3 centre = slot.GetTransform().TransformPoint(zone->Center());
        const glm::vec3 offset = glm::abs(crate.GetTransform().Position() - centre);
        const glm::vec3 reach = zone->Size() * 0.5f + glm::vec3(0.2f);  // the crate's box reaches 0.2 out
        return offset.x < reach.x && offset.z < reach.z;
    }
    void TapBuyButton()
    {
        Tallowgate::UIGunBuild* screen = Tallowgate::UIManager::Instance().GetView<Tallowgate::UIGunBuild>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->BuyButton(), nullptr);
        const auto* rect = screen->BuyButton()->GetObject().GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        Tap(rect->GetScreenRect().Center());
        m_World.TickSeconds(0.3f);
    }
    // The screen point of the crate lying in cell `position` (where the finger picks it up),
    // or of the cell's floor (where a dragged crate lands in that cell).
    glm::vec2 CrateAt(int position) { return m_Finger.CrateOnScreen(position); }
    glm::vec2 CellAt(int position) { return m_Finger.CellOnScreen(position, 0.0f); }
    glm::vec2 SlotOnScreen(int index) { return m_Finger.SlotOnScreen(index); }

    // ---- What the grid and the gun hold --------------------------------------------------
    static Cells LiveGrid() { return support::WorkshopFinger::LiveGrid(); }
    // The records as their files hold them, read by a store of their own.
    [[nodiscard]] Tallowgate::SaveStore SavedStore()
    {
        const auto settings = Tallowgate::SaveSettings::LoadFromFile(
            m_World.World().GetContent().Resolve(std::string(Tallowgate::SaveManager::k_SettingsFile)));
        return Tallowgate::SaveStore(m_Data, settings);
    }
    [[nodiscard]] Cells SavedGrid()
    {
        Tallowgate::SaveStore store = SavedStore();
        const Tallowgate::SupplySaveData& supply = store.Get<Tallowgate::SupplySaveData>();
        Cells grid;
        for (int p = 0; p < MergeController::k_ItemCount; ++p) {
            if (const auto record = supply.GetGridAttachmentItemData(p); record && record->Level > 0) {
                grid[p] = record->Level;
            }
        }
        return grid;
    }
    [[nodiscard]] int SavedSlotLevel(int index)
    {
        Tallowgate::SaveStore store = SavedStore();
        return store.Get<Tallowgate::GunBuildSaveData>().GetGunSaveData(k_Pistol).GetAttachmentLevel(index);
    }

    // Buys two crates, merges them and drops the level-2 crate on the barrel slot.
    void FitALevelTwoBarrel()
    {
        TapBuyButton();
        TapBuyButton();
        ASSERT_EQ(LiveGrid(), (Cells{{0, 1}, {1, 1}})) << "two crates bought";

        Drag(CrateAt(0), CellAt(1));
        ASSERT_EQ(LiveGrid(), (Cells{{1, 2}})) << "merged into one of level 2";

        Hold(CrateAt(1), SlotOnScreen(k_Barrel));
        EXPECT_TRUE(Slot(k_Barrel).IsActive()) << "the barrel lights as the drop target";
        LetGo(SlotOnScreen(k_Barrel));
    }

    std::string m_Data = support::MakeTempDir("tg-fit-");
    engine::LogCapture m_Log;
    support::GameTestWorld m_World;
    support::WorkshopFinger m_Finger{m_World};
};

TEST_F(WorkshopFittingTest, TwoBoughtCratesMergedAndDroppedOnTheBarrelRaiseTheDamageAndAreSaved)
{
    const float baseDamage = Gun()->GetPlayerGun()->Damage();
    FitALevelTwoBarrel();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(LiveGrid(), Cells{}) << "the crate left the grid";
    EXPECT_EQ(Slot(k_Barrel).AttachmentLevel(), 2);
    const auto* fitted = dynamic_cast<AttachmentItem*>(Gun()->GetEquippedAttachmentItem(Slot(k_Barrel)));
    ASSERT_NE(fitted, nullptr) << "the grid's own crate sits in the barrel slot";
    EXPECT_EQ(fitted->EquippingSlot(), &Slot(k_Barrel));
    EXPECT_GT(Gun()->GetPlayerGun()->Damage(), baseDamage) << "a level-2 barrel adds damage";

    EXPECT_EQ(SavedSlotLevel(k_Barrel), 2) << "the gun's record keeps the fitted level";
    EXPECT_EQ(SavedGrid(), Cells{}) << "the saved grid no longer holds the fitted crate";
}

TEST_F(WorkshopFittingTest, ACrateDroppedOnAnEqualFittedCrateMergesInTheSlotOnce)
{
    FitALevelTwoBarrel();
    if (HasFatalFailure()) {
        return;
    }
    const float levelTwoDamage = Gun()->GetPlayerGun()->Damage();
    TapBuyButton();
    TapBuyButton();
    Drag(CrateAt(0), CellAt(1));
    ASSERT_EQ(LiveGrid(), (Cells{{1, 2}}));
    const support::EventCounter<Tallowgate::CrateLevelUpEvent> levelUps;

    Drag(CrateAt(1), SlotOnScreen(k_Barrel));
    EXPECT_EQ(levelUps.Count(), 1) << "the merge in the slot is told once";
    EXPECT_EQ(Slot(k_Barrel).AttachmentLevel(), 3) << "raised once, not twice";
    const auto* fitted = dynamic_cast<AttachmentItem*>(Gun()->GetEquippedAttachmentItem(Slot(k_Barrel)));
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->Level(), 3);
    m_World.Tick();
    EXPECT_EQ(Grid().AllAttachmentItems().size(), 1u) << "the crate it merged with is gone";
    EXPECT_GT(Gun()->GetPlayerGun()->Damage(), levelTwoDamage);
    EXPECT_EQ(SavedSlotLevel(k_Barrel), 3);
    EXPECT_EQ(SavedGrid(), Cells{});
}

TEST_F(WorkshopFittingTest, ACrateBelowTheSlotsRangeStaysOnTheGrid)
{
    const float baseDamage = Gun()->GetPlayerGun()->Damage();
    TapBuyButton();
    ASSERT_EQ(LiveGrid(), (Cells{{0, 1}}));

    Hold(CrateAt(0), SlotOnScreen(k_Sight));  // the sight takes level 2 and up
    const AttachmentItem* dragged = Grid().DraggingItem();
    ASSERT_NE(dragged, nullptr);
    EXPECT_TRUE(InDropZone(*dragged, Slot(k_Sight))) << "the crate reached the sight";
    EXPECT_FALSE(Slot(k_Sight).IsActive()) << "a slot that refuses the crate is not lit";
    LetGo(SlotOnScreen(k_Sight));
    EXPECT_EQ(LiveGrid(), (Cells{{0, 1}})) << "the crate went back to its cell";
    EXPECT_EQ(Slot(k_Sight).AttachmentLevel(), 0);
    EXPECT_EQ(Gun()->GetEquippedAttachmentItem(Slot(k_Sight)), nullptr);
    EXPECT_FALSE(Slot(k_Sight).IsActive()) << "no slot stays lit";
    EXPECT_EQ(Gun()->GetPlayerGun()->Damage(), baseDamage);
    EXPECT_EQ(SavedSlotLevel(k_Sight), 0);
    EXPECT_EQ(SavedGrid(), (Cells{{0, 1}}));
}

// A barrel fitted in an earlier session: the workshop opens with the grid's own crate behind
// it, which the finger can drag out onto the grid again.
class WorkshopRestoredFitTest : public WorkshopFittingTest {
protected:
    void BeforeStart() override
    {
        Tallowgate::SaveStore store = SavedStore();
        auto& guns = store.Get<Tallowgate::GunBuildSaveData>();
        guns.GetGunSaveData(k_Pistol).SetAttachmentLevel(k_Barrel, 3);
        ASSERT_TRUE(store.Store(&guns));
    }
};

TEST_F(WorkshopRestoredFitTest, TheSavedBarrelComesBackAsAGridCrateThatCanBeDraggedOut)
{
    EXPECT_EQ(Slot(k_Barrel).AttachmentLevel(), 3);
    const auto* restored = dynamic_cast<AttachmentItem*>(Gun()->GetEquippedAttachmentItem(Slot(k_Barrel)));
    ASSERT_NE(restored, nullptr) << "the gun loader restored the barrel through the merge grid";
    EXPECT_EQ(restored->Level(), 3);
    const std::vector<AttachmentItem*> all = Grid().AllAttachmentItems();
    EXPECT_NE(std::find(all.begin(), all.end(), restored), all.end()) << "the grid made the crate";
    EXPECT_EQ(LiveGrid(), Cells{}) << "a fitted crate lies in no cell";
    const float fittedDamage = Gun()->GetPlayerGun()->Damage();

    Drag(SlotOnScreen(k_Barrel), CellAt(4));
    EXPECT_EQ(LiveGrid(), (Cells{{4, 3}})) << "the barrel's crate is back on the grid";
    EXPECT_EQ(Slot(k_Barrel).AttachmentLevel(), 0);
    EXPECT_EQ(Gun()->GetEquippedAttachmentItem(Slot(k_Barrel)), nullptr);
    EXPECT_LT(Gun()->GetPlayerGun()->Damage(), fittedDamage) << "the barrel's damage went with it";
    EXPECT_EQ(SavedSlotLevel(k_Barrel), 0);
    EXPECT_EQ(SavedGrid(), (Cells{{4, 3}}));
}

// The workshop after the fit on a phone-sized screen, drawn under a virtual display and kept
// in the build tree (render_output/workshop_fitted.png) to look at: the barrel's badge shows
// the fitted level and no longer looks like the empty sight's.
constexpr int k_Width = 540;
constexpr int k_Height = 960;

class WorkshopFittedScreenshotTest : public WorkshopFittingTest {
protected:
    void BeforeStart() override { engine::PointerInput::Of(m_World.World())->GetScreen().SetSize({k_Width, k_Height}); }
};

TEST_F(WorkshopFittedScreenshotTest, TheWorkshopAfterTheFitShowsTheBarrelsLevel)
{
    const support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
    if (!gl.window) {
        GTEST_SKIP() << gl.skipReason;
    }
    const std::unique_ptr<engine::FrameDrawer> drawer = engine::FrameDrawer::Create();
    ASSERT_NE(drawer, nullptr);
    drawer->LoadEnvironment(m_World.World());
    FitALevelTwoBarrel();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(Slot(k_Barrel).AttachmentLevel(), 2);
    m_World.TickSeconds(1.0f);

    drawer->Draw(m_World.World(), {k_Width, k_Height});
    const std::optional<engine::Image> image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
    ASSERT_TRUE(image);
    const std::filesystem::path out = std::filesystem::current_path() / "render_output" / "workshop_fitted.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(engine::Screenshot::WritePng(*image, out)) << out;

    engine::Camera view = engine::SceneCamera::Main(m_World.World())->View();
    view.SetViewport(k_Width, k_Height);
    // The pixel beside the centre of a badge: its background, clear of its crate and labels.
    const auto badgeColour = [&](const AttachmentSlot& slot) {
        const engine::Transform& badge = slot.SlotLevel()->GetTransform();
        const glm::vec3 screen = view.WorldToScreen(badge.Position() + badge.Rotation() * glm::vec3(0.15f, 0.0f, 0.0f));
        EXPECT_TRUE(screen.x > 0 && screen.x < k_Width && screen.y > 0 && screen.y < k_Height)
            << slot.GetObject().Name();
        return glm::ivec3(glm::ivec4(image->At(static_cast<int>(screen.x), static_cast<int>(screen.y))));
    };
    const glm::ivec3 barrel = badgeColour(Slot(k_Barrel));
    const glm::ivec3 sight = badgeColour(Slot(k_Sight));
    const glm::ivec3 difference = glm::abs(barrel - sight);
    EXPECT_GT(difference.r + difference.g + difference.b, 90)
        << "the fitted barrel's badge (" << barrel.r << " " << barrel.g << " " << barrel.b
        << ") looks like the empty sight's (" << sight.r << " " << sight.g << " " << sight.b << ")";
}

}  // namespace
