// What the bot makes of the workshop: the labels it reads (crate and badge levels, a slot's
// range, the unlock comparison's numbers), the drag it chooses next from the slots and the
// crates it sees, and when it lets go of a dragged crate.
#include "AutoPlayWorkshop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::AutoPlayWorkshop;
using Crate = AutoPlayWorkshop::CrateSight;
using Kind = AutoPlayWorkshop::Plan::Kind;
using Slot = AutoPlayWorkshop::SlotSight;

// The readers report refusal differently: ReadLevel returns 0, while ReadRange and ReadNumber
// return false and give their values through out parameters.
TEST(AutoPlayWorkshopTest, ReadsLevelsRangesAndNumbersAsTheScreenWritesThemAndNothingElse)
{
    // Max is the top level handed in with the label, and it is what "Lv.MAX" reads as, 6 here;
    // "Lv.3" and "Lv.12" pass 0 and still get their level from the digits. A refused label gives
    // 0, and so does "Lv.0", so 0 cannot stand for a real level.
    const struct {
        const char* Label;
        int Max;
        int Level;
    } levels[] = {
        {"Lv.3", 0, 3}, {"Lv.12", 0, 12}, {"Lv.MAX", 6, 6}, {"Lv.", 0, 0},   {"Lv.3a", 0, 0},
        {"3", 0, 0},    {"Lv.0", 0, 0},   {"Lv.-2", 0, 0},  {"lv.3", 0, 0}, {"", 0, 0},
    };
    for (const auto& c : levels) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(AutoPlayWorkshop::ReadLevel(c.Label, c.Max), c.Level);
    }

    // A range may hold a single level, as in "Lv.1~1", but its ends may not be reversed: "Lv.5~2"
    // is refused although both numbers are well formed. Lowest and Max in the refused rows are
    // fillers that are not compared.
    const struct {
        const char* Label;
        bool Read;
        int Lowest;
        int Max;
    } ranges[] = {
        {"Lv.2~5", true, 2, 5}, {"Lv.1~1", true, 1, 1}, {"Lv.3~8", true, 3, 8},
        {"Lv.5~2", false, 0, 0}, {"Lv.2-5", false, 0, 0}, {"Lv.2~", false, 0, 0}, {"2~5", false, 0, 0},
    };
    for (const auto& c : ranges) {
        SCOPED_TRACE(c.Label);
        int lowest = 0;
        int max = 0;
        // A wrong verdict ends the test here, since the outputs mean nothing unless the label was
        // read.
        ASSERT_EQ(AutoPlayWorkshop::ReadRange(c.Label, lowest, max), c.Read);
        if (c.Read) {
            EXPECT_EQ(lowest, c.Lowest);
            EXPECT_EQ(max, c.Max);
        }
    }

    // The leading x is optional, but a number must follow it and nothing may trail: "x" and "2.5x"
    // both fail.
    const struct {
        const char* Label;
        bool Read;
        float Value;
    } numbers[] = {
        {"x1.5", true, 1.5f}, {"x1", true, 1.0f}, {"12.5", true, 12.5f}, {"3", true, 3.0f},
        {"x", false, 0.0f},   {"", false, 0.0f},  {"-", false, 0.0f},    {"2.5x", false, 0.0f},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.Label);
        float value = 0.0f;
        ASSERT_EQ(AutoPlayWorkshop::ReadNumber(c.Label, value), c.Read);
        if (c.Read) {
            EXPECT_FLOAT_EQ(value, c.Value);
        }
    }
}

// The plan is checked from plain lists of sights, so no scene is needed. The rows fix an order of
// preference: work on a slot comes before a merge on the grid, even when a pair is waiting there.
TEST(AutoPlayWorkshopTest, TheNextDragFitsTheBestCrateEachSlotTakesThenMergesTheLowestPair)
{
    // The fields are the name, lowest level, top level, fitted level (0 when empty), whether that
    // is the top, whether the badge is lit, and its position.
    const Slot barrelEmpty{"barrel", 1, 4, 0, false, false, {}};
    const Slot sightEmpty{"sight", 2, 6, 0, false, false, {}};
    const Slot sightTwo{"sight", 2, 6, 2, false, false, {}};
    const Slot barrelMax{"barrel", 1, 4, 4, true, false, {}};
    // Crates given no depth all get 1.0, so in those rows depth cannot tell them apart.
    const auto crates = [](std::vector<int> levels, std::vector<float> depths = {}) {
        std::vector<Crate> seen;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            Crate crate;
            crate.Level = levels[i];
            crate.Depth = i < depths.size() ? depths[i] : 1.0f;
            seen.push_back(crate);
        }
        return seen;
    };
    // Dragged and Target index into Crates, SlotIndex into Slots, and -1 means none. In a 1~4 slot
    // crates 6 and 5 both work as 4, so 5 (index 1) goes in and 6 is kept. With 2 fitted and
    // crates 3 and 2, merging the 2s already makes 3; with 5 and 2 that would fall short of 5, so
    // the fitted crate comes out instead. In the row with depths the 1s lie at 6 and 3, and the
    // one at 3 (index 3) is dragged onto index 1.
    const struct {
        const char* Name;
        std::vector<Slot> Slots;
        std::vector<Crate> Crates;
        int FreeCells;
        Kind What;
        int Dragged;
        int Target;
        int SlotIndex;
    } cases[] = {
        {"an empty slot takes the highest crate in its range", {barrelEmpty}, crates({2, 3, 1}), 6, Kind::Fit, 1, -1, 0},
        {"above the range a crate works as the top level: the lower of two such is fitted", {barrelEmpty},
         crates({6, 5, 3}), 6, Kind::Fit, 1, -1, 0},
        {"a crate below the range is not fitted, nor a lone crate merged", {sightEmpty}, crates({1}), 8, Kind::None,
         -1, -1, -1},
        {"an equal crate merges into the fitted one when the better crate does no more", {sightTwo},
         crates({3, 2}), 7, Kind::MergeInSlot, 1, -1, 0},
        {"a much better crate: the fitted one comes out onto an equal crate first", {sightTwo}, crates({5, 2}), 7,
         Kind::TakeOut, -1, 1, 0},
        {"a much better crate: the fitted one comes out onto a free cell", {sightTwo}, crates({5}), 8, Kind::TakeOut,
         -1, -1, 0},
        {"with no free cell and no equal crate the fitted one stays; the pair on the grid merges", {sightTwo},
         crates({5, 3, 3, 6, 7, 8, 9, 10, 11}), 0, Kind::Merge, 1, 2, -1},
        {"a slot at its top level takes nothing; the lowest pair merges, the front crate onto the back one",
         {barrelMax}, crates({3, 1, 3, 1}, {5.0f, 6.0f, 4.0f, 3.0f}), 5, Kind::Merge, 3, 1, -1},
        {"slots come in order before merges", {barrelMax, sightEmpty}, crates({2, 2}), 7, Kind::Fit, 0, -1, 1},
        {"nothing to do", {barrelMax, sightEmpty}, crates({}), 9, Kind::None, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const AutoPlayWorkshop::Plan plan = AutoPlayWorkshop::NextDrag(c.Slots, c.Crates, c.FreeCells);
        EXPECT_EQ(plan.What, c.What);
        // With nothing to drag the indexes carry no meaning, so the -1s in those rows are not
        // compared.
        if (c.What == Kind::None) {
            continue;
        }
        // A TakeOut drags the crate sitting in the slot, which is not in Crates, so Dragged is -1
        // there; Target is -1 as well when it goes to a free cell.
        EXPECT_EQ(plan.Crate, c.Dragged);
        EXPECT_EQ(plan.Target, c.Target);
        EXPECT_EQ(plan.Slot, c.SlotIndex);
    }
}

// Before it lets go the bot looks at the badges: the crate goes to the one lit, and where two
// slots' drop zones overlap the one touched last is lit, which need not be the one aimed at.
TEST(AutoPlayWorkshopTest, ADropIsReadyOnlyWhenTheBadgeAimedAtAloneIsLitOrNoneForTheGrid)
{
    // The rows vary the lit flags and the target; levels and ranges stay fixed, so the verdict
    // cannot be put down to them.
    const auto slots = [](bool barrel, bool sight, bool grip) {
        return std::vector<Slot>{{"barrel", 1, 4, 0, false, barrel, {}},
                                 {"sight", 2, 6, 0, false, sight, {}},
                                 {"grip", 3, 8, 2, false, grip, {}}};
    };
    // An empty Target means a drop on the grid. The last row lights the sight but aims at "stock",
    // so one lit badge is not enough: its name has to match.
    const struct {
        const char* Name;
        std::vector<Slot> Slots;
        const char* Target;
        bool Ready;
    } cases[] = {
        {"the slot aimed at alone is lit", slots(false, true, false), "sight", true},
        {"a neighbour touched last is lit instead", slots(false, false, true), "sight", false},
        {"the crate reaches no slot", slots(false, false, false), "sight", false},
        {"a grid drop with no badge lit", slots(false, false, false), "", true},
        {"a grid drop still over a slot", slots(true, false, false), "", false},
        {"a slot the gun does not have", slots(false, true, false), "stock", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AutoPlayWorkshop::DropReady(c.Slots, c.Target), c.Ready);
    }
}

// DropRoute gives the points to try in turn when the badge lit is not the one aimed at:
// k_DropSteps small moves, then a last point that gives the drop up.
TEST(AutoPlayWorkshopTest, TheFingerMovesOnAwayFromTheBadgeLitInsteadThenLeavesTheCrateAsItWas)
{
    const glm::vec2 sightAt{500.0f, 500.0f};
    const glm::vec2 from{300.0f, 1000.0f};  // the crate's body
    const glm::vec2 cellFloor{300.0f, 1050.0f};
    const std::vector<Slot> slots = {{"barrel", 1, 4, 0, false, false, {900.0f, 500.0f}},
                                     {"sight", 2, 6, 0, false, false, sightAt},
                                     {"grip", 3, 8, 0, false, true, {500.0f, 600.0f}}};
    // The sight is 100 from the grip and 400 from the barrel, so the grip sets the step length;
    // being the one lit, it sets the direction too.
    const float step = AutoPlayWorkshop::k_DropStepShare * 100.0f;  // of the way to the grip, the nearest

    const std::vector<glm::vec2> route = AutoPlayWorkshop::DropRoute(slots, "sight", sightAt, from, cellFloor);
    // The size is asserted before the loop and back() index the route unchecked; the extra one is
    // the closing point.
    ASSERT_EQ(route.size(), static_cast<std::size_t>(AutoPlayWorkshop::k_DropSteps) + 1);
    for (int n = 1; n <= AutoPlayWorkshop::k_DropSteps; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(route[n - 1].x, 500.0f, 1e-3f);
        EXPECT_NEAR(route[n - 1].y, 500.0f - step * static_cast<float>(n), 1e-3f) << "straight away from the grip";
    }
    EXPECT_EQ(route.back(), cellFloor) << "never lit right: let go on its own cell, the crate stays";

    // A crate taken out of the grip that is still over it lands on the grid away from it; one
    // that reaches no slot at all goes on along its drag.
    const glm::vec2 cell{500.0f, 700.0f};
    // The crate starts on the lit grip at y 600 and aims for the cell at y 700, so moving away
    // from the grip means a first point beyond 700.
    const std::vector<glm::vec2> out = AutoPlayWorkshop::DropRoute(slots, "", cell, {500.0f, 600.0f}, {500.0f, 600.0f});
    ASSERT_FALSE(out.empty());
    EXPECT_GT(out.front().y, cell.y);
    std::vector<Slot> unlit = slots;
    // Clearing the flag on the copy leaves no badge lit, so there is none to move away from.
    unlit[2].Lit = false;
    const std::vector<glm::vec2> on = AutoPlayWorkshop::DropRoute(unlit, "sight", sightAt, from, cellFloor);
    ASSERT_FALSE(on.empty());
    // The drag ran by (200, -500). A positive dot product asks that the first point lie past the
    // sight in that general direction, without fixing its distance or exact line.
    EXPECT_GT(glm::dot(on.front() - sightAt, sightAt - from), 0.0f);
}

}  // namespace
