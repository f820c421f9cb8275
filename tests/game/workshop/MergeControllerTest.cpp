// The merge grid played through the finger: merges, moves, drops that go back, the slots a
// dragged crate lights, drags that are cancelled, buying, the minimum crate level and the
// grid as its save file keeps it.
#include "game/workshop/MergeController.h"

#include "tests/game/workshop/MergeGridTestWorld.h"

#include "game/data/DataManager.h"
#include "support/EventCounter.h"

#include "engine/core/Log.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using merge_test::FakeSlot;
using merge_test::MergeGridTestWorld;
using Tallowgate::AttachmentItem;
using Tallowgate::CrateLevelUpEvent;
using Tallowgate::MergeController;
using Grid = std::map<int, int>;

// Plays the merge grid in a test workshop and compares what the controller holds in memory with
// what a new save store reads back from disk. Table tests build a new world for each row, and
// fixture tests get one world per test. The workshop has to be opened before slots are made or the
// finger is used, because those points are measured from the open platform. Frames are ticked
// where a result depends on objects being created, hidden or destroyed. The last tests skip the
// stage and build bare grids from JSON to check cell arithmetic and a refused width.
class MergeControllerTest : public ::testing::Test {
protected:
    // Holds the managers and an empty save folder at first; there is no merge grid until a test
    // calls Open or builds one itself.
    MergeGridTestWorld m_Workshop;
    support::EventCounter<CrateLevelUpEvent> m_LevelUps;
};

TEST(MergeGridCases, DroppingOnACrateOfTheSameLevelMergesIntoTheNextLevel)
{
    // The grids map position to level, and an empty cell has no entry. In "3 + 3" the level 3
    // crate of cell 0 lands on the one in cell 1, so the result is only {1, 4}: cell 0 drops out
    // of the map.
    struct Case {
        const char* name;
        int from, fromLevel, to, toLevel;
        Grid after;
        int levelUps;
    };
    const Case cases[] = {
        {"1 + 1", 0, 1, 1, 1, {{1, 2}}, 1},
        {"3 + 3", 0, 3, 1, 3, {{1, 4}}, 1},
        {"8 + 8", 4, 8, 8, 8, {{8, 9}}, 1},
        {"unequal levels refused", 0, 2, 1, 3, {{0, 2}, {1, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row also means a new save folder, so no row reads crates left by the row
        // before it.
        MergeGridTestWorld workshop;
        support::EventCounter<CrateLevelUpEvent> levelUps;
        MergeController& grid = workshop.Open({{c.from, c.fromLevel}, {c.to, c.toLevel}});
        workshop.Drag(c.from, c.to);
        EXPECT_EQ(MergeGridTestWorld::LiveGrid(), c.after);
        // SavedGrid opens another store on the folder, so this passes only if the drop itself
        // wrote the grid; the live map alone would not show a missed save.
        EXPECT_EQ(workshop.SavedGrid(), c.after);
        EXPECT_EQ(levelUps.Count(), c.levelUps);
        workshop.Tick();
        EXPECT_EQ(grid.AllAttachmentItems().size(), c.after.size()) << "the merged-away crate is gone";
        // The target cell is filled in the refused row too, where cell 1 keeps its level 3 crate,
        // so a null here is a failure in any row.
        const AttachmentItem* target = grid.GetAttachmentItemOnGrid(c.to);
        ASSERT_NE(target, nullptr);
        // The refused row raises no event, so Last() is read only where a merge was expected.
        if (c.levelUps > 0) {
            EXPECT_EQ(levelUps.Last()->Level, c.after.at(c.to));
            ASSERT_NE(target->Crate(), nullptr) << "the merged crate shows the model of its level";
            const std::optional<Tallowgate::CrateData> crate = Tallowgate::DataManager::Instance()->FindCrateData(target->Level());
            // Needed before the name is read through the optional. The "8 + 8" row therefore
            // depends on the crate table having an entry for level 9.
            ASSERT_TRUE(crate.has_value());
            EXPECT_EQ(target->Crate()->Name(), crate->Name);
            EXPECT_EQ(target->LevelText()->GetText(), "Lv." + std::to_string(target->Level()));
            EXPECT_NEAR(glm::distance(target->GetTransform().Position(), MergeGridTestWorld::CellPoint(c.to)), 0.0f, 1e-4f)
                << "it settles in the target cell";
        }
    }
}

TEST(MergeGridCases, MovesToEmptyCellsAndGoesBackFromEverywhereElse)
{
    struct Case {
        const char* name;
        // A function rather than a point, because SurfacePoint reads the platform of the open
        // workshop and none exists yet when the table is built.
        glm::vec3 (*dropAt)();
        Grid after;
    };
    const Case cases[] = {
        {"empty cell", [] { return MergeGridTestWorld::CellPoint(4); }, {{4, 2}, {8, 1}}},
        {"own cell", [] { return MergeGridTestWorld::CellPoint(0); }, {{0, 2}, {8, 1}}},
        {"cell of another level", [] { return MergeGridTestWorld::CellPoint(8); }, {{0, 2}, {8, 1}}},
        {"off the grid", [] { return MergeGridTestWorld::SurfacePoint(0.2f, -1.5f); }, {{0, 2}, {8, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeGridTestWorld workshop;
        // The same two crates start every row. Level 2 dropped on level 1 in cell 8 cannot merge,
        // so that row expects the starting grid back.
        MergeController& grid = workshop.Open({{0, 2}, {8, 1}});
        workshop.Drag(0, c.dropAt());
        EXPECT_EQ(MergeGridTestWorld::LiveGrid(), c.after);
        EXPECT_EQ(workshop.SavedGrid(), c.after);
        EXPECT_EQ(grid.DraggingItem(), nullptr);
        // Walks the untouched crate of cell 8 as well as the dragged one, and checks that the cell
        // lookup, the crate's own position and its place in the world agree.
        for (const auto& [position, level] : c.after) {
            const AttachmentItem* item = grid.GetAttachmentItemOnGrid(position);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Position(), position);
            EXPECT_NEAR(glm::distance(item->GetTransform().Position(), MergeGridTestWorld::CellPoint(position)), 0.0f, 1e-4f);
        }
    }
}

TEST_F(MergeControllerTest, ADraggedCrateFollowsTheFingerAboveThePlatform)
{
    MergeController& grid = m_Workshop.Open({{0, 1}});
    // Aims at the crate's middle instead of the surface under it, since the two world points fall
    // on different screen points.
    m_Workshop.PressAt(MergeGridTestWorld::CellPoint(0, true));
    AttachmentItem* item = grid.DraggingItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsPlaced());
    const glm::vec3 over = MergeGridTestWorld::CellPoint(5);
    m_Workshop.MoveTo(over);
    // Measured in the platform's own space, the space in which CellCentre gives its answer, so the
    // lift is a plain y value wherever the platform stands.
    const glm::vec3 local = grid.Platform()->GetTransform().InverseTransformPoint(item->GetTransform().Position());
    const glm::vec3 cell = grid.CellCentre(5);
    EXPECT_NEAR(local.x, cell.x, 1e-3f);
    EXPECT_NEAR(local.z, cell.z, 1e-3f);
    EXPECT_NEAR(local.y, MergeController::k_DragLift, 1e-3f);
}

TEST_F(MergeControllerTest, APressTheInterfaceTakesNeverPicksUpACrate)
{
    MergeController& grid = m_Workshop.Open({{0, 1}});
    engine::SceneObject& canvas = m_Workshop.World().CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>().SetFitSafeArea(false);
    engine::SceneObject& cover = m_Workshop.World().CreateObject("Cover", &canvas);
    auto& rect = cover.AddComponent<engine::ui::RectTransform>();
    // Anchors on opposite corners with no size delta stretch the cover over its whole parent, so
    // the press below lands on it wherever the cell appears on screen.
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect.SetSizeDelta(glm::vec2(0.0f));
    cover.AddComponent<engine::ui::Image>();
    cover.AddComponent<engine::ui::Button>();
    m_Workshop.Tick();

    m_Workshop.PressAt(MergeGridTestWorld::CellPoint(0, true));
    // Must hold before the drag checks mean anything: if the interface had not taken the press, an
    // empty DraggingItem would have some other cause.
    ASSERT_TRUE(m_Workshop.Finger().IsCapturedByUi());
    EXPECT_EQ(grid.DraggingItem(), nullptr);
    // The finger goes on over the grid and lets go on a free cell, which shows that a captured
    // press does not turn into a drag halfway.
    m_Workshop.MoveTo(MergeGridTestWorld::CellPoint(4));
    m_Workshop.ReleaseAt(MergeGridTestWorld::CellPoint(4));
    EXPECT_EQ(MergeGridTestWorld::LiveGrid(), (Grid{{0, 1}}));
}

TEST_F(MergeControllerTest, TheSlotsADraggedCrateTouchesLightUpNewestFirstAndAllGoDarkOnDrop)
{
    MergeController& grid = m_Workshop.Open({{0, 2}});
    // The trigger boxes are 0.4 wide, so the first spans z -1.0 to -0.6 and the second -0.4 to
    // 0.0. At z -0.5 the crate's centre is in the gap, 0.1 from either box, and its own size lets
    // it touch both.
    FakeSlot& first = m_Workshop.MakeSlot(0.3f, -0.8f);
    FakeSlot& second = m_Workshop.MakeSlot(0.3f, -0.2f);
    // Asks for level 3 while the dragged crate is level 2, so CanTake refuses it even though the
    // slot is empty.
    FakeSlot& tooHigh = m_Workshop.MakeSlot(0.3f, 0.5f, 3);

    m_Workshop.PressAt(MergeGridTestWorld::CellPoint(0, true));
    // Taken while the drag is running, because DraggingItem is null again once the crate has been
    // dropped.
    AttachmentItem& item = *grid.DraggingItem();
    m_Workshop.MoveTo(MergeGridTestWorld::SurfacePoint(0.3f, -0.8f));
    EXPECT_TRUE(first.Highlighted);
    m_Workshop.MoveTo(MergeGridTestWorld::SurfacePoint(0.3f, -0.5f));  // touching both
    EXPECT_FALSE(first.Highlighted);
    EXPECT_TRUE(second.Highlighted) << "the newest accepting slot is the drop target";
    m_Workshop.MoveTo(MergeGridTestWorld::SurfacePoint(0.3f, -0.2f));  // left the first
    EXPECT_TRUE(second.Highlighted);
    m_Workshop.MoveTo(MergeGridTestWorld::SurfacePoint(0.3f, -0.8f));  // left the second
    EXPECT_TRUE(first.Highlighted) << "leaving the newest lights the earlier one again";
    EXPECT_FALSE(second.Highlighted);
    m_Workshop.MoveTo(MergeGridTestWorld::SurfacePoint(0.3f, 0.5f));
    EXPECT_FALSE(tooHigh.Highlighted) << "a slot above the crate's level never lights";
    m_Workshop.MoveTo(MergeGridTestWorld::SurfacePoint(0.3f, -0.5f));
    // The release below fits the crate only if this slot is lit, so the test stops here when it is
    // not.
    ASSERT_TRUE(second.Highlighted);
    m_Workshop.ReleaseAt(MergeGridTestWorld::SurfacePoint(0.3f, -0.5f));

    // Fitting links both ways, slot to crate and crate to slot, and the two sides are checked
    // separately because either could be left stale.
    EXPECT_EQ(second.Occupant(), &item) << "dropped on the lit slot, the crate is fitted there";
    EXPECT_EQ(item.EquippingSlot(), &second);
    EXPECT_FALSE(first.Highlighted);
    EXPECT_FALSE(second.Highlighted);
    EXPECT_TRUE(item.TouchedSlots().empty()) << "the list is cleared on drop";
    EXPECT_EQ(MergeGridTestWorld::LiveGrid(), Grid{});
    EXPECT_EQ(m_Workshop.SavedGrid(), Grid{}) << "the cell it left is saved empty";
    // The crate is not hidden at once: it gets twelve frames to reach scale zero, the same wait
    // FitCrate uses.
    m_Workshop.Tick(12);
    EXPECT_EQ(item.VisualRoot()->GetTransform().LocalScale(), glm::vec3(0.0f)) << "fitted crates wait hidden";
}

TEST(MergeGridCases, AFittedCrateLiftedGoesBackToItsSlotOrToTheGrid)
{
    struct Case {
        const char* name;
        glm::vec3 (*dropAt)();
        // Crates on the grid beforehand. The slot holds a level 2 crate in every row, so dropping
        // it on the level 2 crate of cell 3 gives level 3 there.
        Grid grid;
        bool stillFitted;
        Grid after;
    };
    const Case cases[] = {
        {"own slot", [] { return MergeGridTestWorld::SurfacePoint(0.3f, -0.5f); }, {}, true, {}},
        {"empty cell", [] { return MergeGridTestWorld::CellPoint(3); }, {}, false, {{3, 2}}},
        {"equal crate on the grid", [] { return MergeGridTestWorld::CellPoint(3); }, {{3, 2}}, false, {{3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeGridTestWorld workshop;
        MergeController& grid = workshop.Open(c.grid);
        FakeSlot& slot = workshop.MakeSlot(0.3f, -0.5f, 1, 1.6f);  // wide: the lifted crate jumps under the finger
        // Fitted crates are not part of the grid maps, which is why the first two rows begin with
        // an empty grid.
        AttachmentItem& item = workshop.FitCrate(slot, 2);
        workshop.PressAt(slot.FitPosition());
        ASSERT_EQ(grid.DraggingItem(), &item) << "a fitted crate is picked up at its slot";
        EXPECT_TRUE(slot.Highlighted) << "its own slot is the drop target while lifted";
        EXPECT_FALSE(slot.ShowsLevel);
        workshop.MoveTo(c.dropAt());
        workshop.ReleaseAt(c.dropAt());
        EXPECT_EQ(item.IsFitted(), c.stillFitted);
        // Checks the link from the slot's side; the line above checks it from the crate's side.
        EXPECT_EQ(slot.Occupant() != nullptr, c.stillFitted);
        EXPECT_FALSE(slot.Highlighted);
        if (c.stillFitted) {
            EXPECT_TRUE(slot.ShowsLevel) << "its level shows again";
        }
        EXPECT_EQ(MergeGridTestWorld::LiveGrid(), c.after);
        EXPECT_EQ(workshop.SavedGrid(), c.after);
    }
}

TEST(MergeGridCases, ADragIsCancelledAndTheCrateGoesBack)
{
    struct Case {
        const char* name;
        // Gets the world and the dragged crate so that a row can break the drag in its own way.
        // The "new press" row sends a release and a press straight to the pointer, far off the
        // platform, with no tick between them.
        void (*cancel)(MergeGridTestWorld&, AttachmentItem&);
        // False when the row destroys the crate; the reference to it must not be used after the
        // next tick in that case.
        bool crateLives;
    };
    const Case cases[] = {
        {"workshop switched off", [](MergeGridTestWorld&, AttachmentItem&) { MergeGridTestWorld::Grid().SetIsActive(false); }, true},
        {"workshop closed", [](MergeGridTestWorld& w, AttachmentItem&) { MergeGridTestWorld::Grid().GetObject().SetActive(false); (void)w; }, true},
        {"new press", [](MergeGridTestWorld& w, AttachmentItem&) { w.Finger().Release(w.ScreenOf(MergeGridTestWorld::SurfacePoint(5.0f, 5.0f))); w.Finger().Press(w.ScreenOf(MergeGridTestWorld::SurfacePoint(5.0f, 5.0f))); }, true},
        {"crate destroyed", [](MergeGridTestWorld& w, AttachmentItem& item) { w.World().Destroy(item.GetObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeGridTestWorld workshop;
        MergeController& grid = workshop.Open({{0, 1}});
        FakeSlot& slot = workshop.MakeSlot(0.3f, -0.5f);
        workshop.PressAt(MergeGridTestWorld::CellPoint(0, true));
        AttachmentItem& item = *grid.DraggingItem();
        workshop.MoveTo(MergeGridTestWorld::SurfacePoint(0.3f, -0.5f));
        // The slot has to be lit before the cancel, or finding it dark afterwards would prove
        // nothing.
        ASSERT_TRUE(slot.Highlighted);

        c.cancel(workshop, item);
        workshop.Tick();
        EXPECT_EQ(grid.DraggingItem(), nullptr);
        EXPECT_FALSE(slot.Highlighted) << "no slot stays lit";
        EXPECT_EQ(slot.Occupant(), nullptr);
        if (c.crateLives) {
            EXPECT_TRUE(item.IsPlaced());
            EXPECT_TRUE(item.TouchedSlots().empty());
            EXPECT_NEAR(glm::distance(item.GetTransform().Position(), MergeGridTestWorld::CellPoint(0)), 0.0f, 1e-4f)
                << "back in its cell";
        }
        // The release that follows drops nothing.
        workshop.ReleaseAt(MergeGridTestWorld::SurfacePoint(0.3f, -0.5f));
        // The finger let go over the very slot that was lit, so a drag still alive at this point
        // would have fitted the crate.
        EXPECT_EQ(slot.Occupant(), nullptr);
        // This includes the row that destroys the crate: losing the object in mid-drag does not
        // empty its saved cell.
        EXPECT_EQ(workshop.SavedGrid(), (Grid{{0, 1}})) << "a cancelled drag changes nothing saved";
    }
}

TEST_F(MergeControllerTest, EveryPickUpStartsWithNoSlotTouched)
{
    MergeController& grid = m_Workshop.Open({{0, 1}});
    FakeSlot& slot = m_Workshop.MakeSlot(0.3f, -0.5f);
    m_Workshop.PressAt(MergeGridTestWorld::CellPoint(0, true));
    AttachmentItem& item = *grid.DraggingItem();
    // Put into the crate's list by hand, without the crate moving near the slot.
    item.CloseToSelectableSlot(slot);  // left over from a drag that never ended cleanly
    grid.CancelDrag();
    EXPECT_FALSE(slot.Highlighted);
    // Lit directly on the slot and not through the crate's list, so the slot looks like a target
    // although the crate does not list it.
    slot.Highlighted = true;
    m_Workshop.ReleaseAt(MergeGridTestWorld::CellPoint(0));
    m_Workshop.PressAt(MergeGridTestWorld::CellPoint(0, true));
    EXPECT_TRUE(item.TouchedSlots().empty());
    m_Workshop.ReleaseAt(MergeGridTestWorld::CellPoint(0));
    EXPECT_FALSE(item.IsFitted()) << "a slot lit before the pick-up is no drop target";
}

TEST_F(MergeControllerTest, BuyingPlacesACrateOfAtLeastTheLevelSoldInTheFirstFreeCell)
{
    MergeController& grid = m_Workshop.Open({{0, 1}, {2, 1}});
    // Higher than the level 1 asked for in the event, so the crate must come out at 2, the larger
    // of the two.
    MergeGridTestWorld::Supply().CurrentLevel = 2;
    bool placed = false;
    // The event carries a pointer to the local flag, which the grid fills in during the broadcast;
    // the answer is read on the very next line.
    Tallowgate::EventManager::Instance().Broadcast(Tallowgate::BuyAttachmentItemEvent{1, &placed});
    EXPECT_TRUE(placed) << "the buy button is told a crate is on the grid, so it pays";
    AttachmentItem* bought = grid.LastPurchase();
    ASSERT_NE(bought, nullptr);
    // Cells 0 and 2 are taken, so the first free cell is the gap at 1, not the one after the last
    // crate.
    EXPECT_EQ(bought->Position(), 1);
    EXPECT_EQ(bought->Level(), 2) << "never below the crate level sold";
    EXPECT_EQ(m_Workshop.SavedGrid(), (Grid{{0, 1}, {1, 2}, {2, 1}}));

    EXPECT_TRUE(grid.CancelPurchase()) << "its price could not be paid";
    m_Workshop.Tick();
    EXPECT_EQ(m_Workshop.SavedGrid(), (Grid{{0, 1}, {2, 1}}));
    EXPECT_EQ(grid.AllAttachmentItems().size(), 2u);
    // The first cancel used up the purchase, so a second call has nothing to take back and must
    // not remove another crate.
    EXPECT_FALSE(grid.CancelPurchase()) << "taken back once";
}

TEST_F(MergeControllerTest, BuyingIntoAFullGridDoesNothing)
{
    Grid full;
    for (int p = 0; p < MergeController::k_ItemCount; ++p) {
        // Levels repeat 1, 2, 3 across the cells: cell 0 gets 1, cell 2 gets 3 and cell 3 gets 1
        // again. None is 0, which would count as an empty cell.
        full[p] = 1 + p % 3;
    }
    MergeController& grid = m_Workshop.Open(full);
    // Noted before the attempt, because a refused purchase must not count as a buy.
    const int buyTimes = MergeGridTestWorld::Supply().BuyTimes;
    EXPECT_EQ(grid.NextFreePosition(), -1);
    bool placed = false;
    Tallowgate::EventManager::Instance().Broadcast(Tallowgate::BuyAttachmentItemEvent{1, &placed});
    EXPECT_FALSE(placed) << "the button learns that nothing was placed, so it pays nothing";
    EXPECT_EQ(grid.LastPurchase(), nullptr);
    EXPECT_FALSE(grid.CancelPurchase());
    EXPECT_EQ(grid.AllAttachmentItems().size(), 9u);
    EXPECT_EQ(m_Workshop.SavedGrid(), full);
    EXPECT_EQ(MergeGridTestWorld::Supply().BuyTimes, buyTimes);
}

// Reads the file in binary mode so that the comparison covers its exact bytes. A file that cannot
// be opened gives an empty string, not an error.
std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MergeGridCases, RaisingTheMinimumLevelRaisesEveryLowerCrateAndSavesTheGridOnlyWhenItChanged)
{
    // In the first row level 3 is sold: crates of level 1 and 2 become 3, while 3 and 4 stay.
    // Three level 3 crates then lie side by side, and raising them must not merge them.
    struct Case {
        const char* name;
        Grid before;
        int fitted;  // level of the crate fitted to the one slot
        int levelSold;
        Grid after;
        int fittedAfter;
        int slotRebuiltTo;  // 0: the slot was not asked to rebuild
        bool gridSaved;
    };
    const Case cases[] = {
        {"crates below rise, fitted ones too, and the rest stay", {{0, 1}, {1, 2}, {2, 3}, {5, 4}}, 1, 3,
         {{0, 3}, {1, 3}, {2, 3}, {5, 4}}, 3, 3, true},
        {"nothing below the level sold: nothing changes", {{0, 2}, {3, 5}}, 4, 2, {{0, 2}, {3, 5}}, 4, 0, false},
        {"only the fitted crate is below: its slot is rebuilt, the grid file left", {{4, 3}}, 1, 2, {{4, 3}}, 2, 2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeGridTestWorld workshop;
        support::EventCounter<CrateLevelUpEvent> levelUps;
        MergeController& grid = workshop.Open(c.before);
        FakeSlot& slot = workshop.MakeSlot(0.3f, -0.5f);
        AttachmentItem& fitted = workshop.FitCrate(slot, c.fitted);
        // Taken after the crate is fitted and before the level sold changes, so a difference found
        // later comes from the check under test.
        const std::string gridFile = FileBytes(std::filesystem::path(workshop.DataFolder()) / "SupplySaveData.json");
        MergeGridTestWorld::Supply().CurrentLevel = c.levelSold;
        grid.CheckAttachmentItemMinimumLevels();
        EXPECT_EQ(MergeGridTestWorld::LiveGrid(), c.after);
        EXPECT_EQ(fitted.Level(), c.fittedAfter);
        // The fake slot's FittedLevel starts at 0 and is written only by UpdateFittedLevel, so 0
        // means that the call never came.
        EXPECT_EQ(slot.FittedLevel, c.slotRebuiltTo) << "a fitted crate that rose has its slot rebuilt";
        EXPECT_EQ(workshop.SavedGrid(), c.after) << "a raised crate never comes back at its old level";
        // Compares whether the bytes differ with whether they should. In the third row only the
        // fitted crate rises, and the supply file must stay as it was.
        EXPECT_EQ(FileBytes(std::filesystem::path(workshop.DataFolder()) / "SupplySaveData.json") != gridFile,
                  c.gridSaved);
        EXPECT_EQ(levelUps.Count(), 0) << "no merge happened";
    }
}

TEST_F(MergeControllerTest, TheSavedGridIsReadBackOncePerCell)
{
    // A stored record with level 0 stands for an empty cell. Open writes it out together with the
    // three crates, and loading must not make a crate from it.
    MergeGridTestWorld::Supply().SetGridAttachmentItemData(3, Tallowgate::AttachmentSaveData{0});  // empty
    MergeController& grid = m_Workshop.Open({{0, 2}, {4, 5}, {8, 1}});
    EXPECT_EQ(MergeGridTestWorld::LiveGrid(), (Grid{{0, 2}, {4, 5}, {8, 1}}));
    // Opening the workshop has already loaded the grid, so these calls find the saved cells
    // occupied and must leave their crates alone.
    grid.Initialize();
    grid.Initialize();
    EXPECT_EQ(grid.AllAttachmentItems().size(), 3u) << "loading again makes no second crate";
    for (const auto& [position, level] : MergeGridTestWorld::LiveGrid()) {
        EXPECT_NEAR(glm::distance(grid.GetAttachmentItemOnGrid(position)->GetTransform().Position(),
                                  MergeGridTestWorld::CellPoint(position)),
                    0.0f, 1e-4f);
    }
}

TEST_F(MergeControllerTest, ClearingFittedCratesSkipsWhatIsGone)
{
    MergeController& grid = m_Workshop.Open();
    FakeSlot& slot = m_Workshop.MakeSlot(0.3f, -0.5f);
    AttachmentItem& kept = m_Workshop.FitCrate(slot, 2);
    AttachmentItem& gone = m_Workshop.FitCrate(m_Workshop.MakeSlot(0.3f, 0.5f), 1);
    // One live crate, one about to be destroyed and one null: the three states an entry can be in
    // when the list is cleared.
    std::vector<engine::Ref<AttachmentItem>> fitted{&kept, &gone, nullptr};
    m_Workshop.World().Destroy(gone.GetObject());
    m_Workshop.Tick();
    MergeController::ClearFittedItems(fitted);
    m_Workshop.Tick();
    EXPECT_FALSE(fitted[0]) << "the live crate goes";
    EXPECT_TRUE(grid.AllAttachmentItems().empty());

    // The slot can be used again because its former crate is gone: Occupant returns null, so Fit
    // does not treat this as a merge and the crate stays level 3.
    AttachmentItem& orphan = m_Workshop.FitCrate(slot, 3);
    fitted = {&orphan};
    // ClearFittedItems is static and has to work with no controller left. The grid reference must
    // not be used from here on.
    m_Workshop.World().Destroy(grid.GetObject());  // the workshop closed before the gun let go
    m_Workshop.Tick();
    MergeController::ClearFittedItems(fitted);
    m_Workshop.Tick();
    EXPECT_FALSE(fitted[0]);
}

// Grids built on the spot: geometry and editor values the shipped platform does not use.
class MergeGeometryTest : public ::testing::Test {
protected:
    MergeGridTestWorld m_Workshop;

    // Instantiates a lone controller from JSON, without the workshop stage, and ticks once so that
    // it has started before it is returned. The caller destroys its object before building the
    // next one in the same world.
    MergeController& Build(int columns, int rows, float width)
    {
        const engine::Json node = {{"name", "Platform"},
                                   {"components",
                                    {{{"type", "MergeController"},
                                      {"m_GridColumns", columns},
                                      {"m_GridRows", rows},
                                      {"m_GridWidth", width},
                                      {"m_AttachmentItemTemplate", {{"template", "AttachmentItem"}}}}}}};
        engine::SceneObject& object = engine::InstantiateNode(m_Workshop.World(), node, &m_Workshop.World().GetContent(), "test");
        m_Workshop.Tick();
        return *object.GetComponent<MergeController>();
    }
    // Gives the cell under a point in the grid's own space, or -1 for none. The probe is a child
    // of the grid, so its local position is that point wherever the grid stands.
    static int CellAt(MergeController& grid, float x, float z)
    {
        engine::SceneObject& probe = grid.GetWorld().CreateObject("Probe", &grid.GetObject());
        probe.GetTransform().SetLocalPosition({x, 0.0f, z});
        const int position = grid.GetPositionOnGrid(probe.GetTransform());
        grid.GetWorld().Destroy(probe);
        return position;
    }
};

TEST_F(MergeGeometryTest, DropPointsMapToCellsWithHalvesToTheEvenColumnAndNothingPastTheSavedCells)
{
    struct Case {
        int columns, rows;
        float x, z;
        int position;
    };
    // Cells are 0.25 wide and centred on the origin, and position is row * columns + column. With
    // three columns, x 0.125 gives (0.125 + 0.25) / 0.25 = 1.5, which rounds to 2, and x -0.125
    // gives 0.5, which rounds to 0. Rounding halves upwards would put the second one in column 1.
    const Case cases[] = {
        {3, 2, 0.125f, -0.125f, 2},   // halfway between the middle and right column
        {3, 2, -0.125f, -0.125f, 0},  // halfway between the left and middle column
        {3, 2, 0.0f, 0.125f, 4},
        {3, 2, 0.0f, 0.4f, -1},   // beyond the last row
        {3, 2, -0.45f, 0.0f, -1},  // left of the first column
        {4, 3, 0.125f, 0.0f, 6},  // 4 x 3: column 2 of row 1
        {4, 3, -0.125f, 0.25f, -1},  // cell 9
        {4, 3, -0.375f, 0.25f, 8},
        {4, 3, 0.125f, 0.25f, -1},  // cell 10 of 12 is past the nine saved positions
        {4, 3, 0.375f, 0.25f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " at " << c.x << ", " << c.z);
        MergeController& grid = Build(c.columns, c.rows, 0.25f);
        EXPECT_EQ(CellAt(grid, c.x, c.z), c.position);
        m_Workshop.World().Destroy(grid.GetObject());
        m_Workshop.Tick();
    }
}

TEST_F(MergeGeometryTest, AGridWithoutWidthIsRefusedAndTheSavedGridKept)
{
    for (const float width : {0.0f, -0.25f}) {
        SCOPED_TRACE(width);
        // Saved before the grid is built, so that a refused grid has something it could wrongly
        // overwrite.
        MergeGridTestWorld::Supply().SetGridAttachmentItemData(0, Tallowgate::AttachmentSaveData{4});
        MergeGridTestWorld::Supply().Save();
        // Has to exist before Build, since the message is logged while the grid starts up.
        engine::LogCapture log;
        MergeController& grid = Build(3, 3, width);
        // to_string gives "0.000000" and "-0.250000"; the cut leaves "0" and "-0.25", the way the
        // log writes the width.
        EXPECT_TRUE(log.Contains("m_GridWidth is " + std::to_string(width).substr(0, width < 0 ? 5 : 1)));
        EXPECT_FALSE(grid.IsUsable());
        EXPECT_FALSE(grid.IsActive());
        EXPECT_TRUE(grid.AllAttachmentItems().empty());
        EXPECT_EQ(grid.BuyAttachmentItem(1), nullptr);
        EXPECT_EQ(m_Workshop.SavedGrid(), (Grid{{0, 4}})) << "the player's crates stay saved";
        m_Workshop.World().Destroy(grid.GetObject());
        m_Workshop.Tick();
    }
}

}  // namespace
