// What the bot makes of the workshop: the labels it reads (crate and badge levels, a slot's
// range, the unlock comparison's numbers) and the drag it chooses next from the slots and the
// crates it sees.
#include "AutoPlayWorkshop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::AutoPlayWorkshop;
using Crate = AutoPlayWorkshop::CrateSight;
using Kind = AutoPlayWorkshop::Plan::Kind;
using Slot = AutoPlayWorkshop::SlotSight;

TEST(AutoPlayWorkshopTest, ReadsLevelsRangesAndNumbersAsTheScreenWritesThemAndNothingElse)
{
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
        ASSERT_EQ(AutoPlayWorkshop::ReadRange(c.Label, lowest, max), c.Read);
        if (c.Read) {
            EXPECT_EQ(lowest, c.Lowest);
            EXPECT_EQ(max, c.Max);
        }
    }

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

TEST(AutoPlayWorkshopTest, TheNextDragFitsTheBestCrateEachSlotTakesThenMergesTheLowestPair)
{
    const Slot barrelEmpty{"barrel", 1, 4, 0, false, {}};
    const Slot sightEmpty{"sight", 2, 6, 0, false, {}};
    const Slot sightTwo{"sight", 2, 6, 2, false, {}};
    const Slot barrelMax{"barrel", 1, 4, 4, true, {}};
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
        if (c.What == Kind::None) {
            continue;
        }
        EXPECT_EQ(plan.Crate, c.Dragged);
        EXPECT_EQ(plan.Target, c.Target);
        EXPECT_EQ(plan.Slot, c.SlotIndex);
    }
}

}  // namespace
