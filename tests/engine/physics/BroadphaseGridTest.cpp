// The grid against a plain test of every two boxes: the same overlapping pairs, each once,
// while boxes move across cell borders, span many cells, sit far from the origin or leave;
// and a segment walk that meets every box along it once and none beyond the nearest hit.
#include "engine/physics/BroadphaseGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::BroadphaseGrid;
using engine::GridBounds;

using Pair = std::pair<std::uint32_t, std::uint32_t>;

struct Box {
    GridBounds Bounds;
    bool Trigger = true;
    bool In = true;
};

bool Overlap(const GridBounds& a, const GridBounds& b)
{
    return glm::all(glm::lessThanEqual(a.Min, b.Max)) && glm::all(glm::greaterThanEqual(a.Max, b.Min));
}

std::set<Pair> PlainPairs(const std::vector<Box>& boxes)
{
    std::set<Pair> pairs;
    for (std::uint32_t a = 0; a < boxes.size(); ++a) {
        for (std::uint32_t b = a + 1; b < boxes.size(); ++b) {
            if (boxes[a].In && boxes[b].In && (boxes[a].Trigger || boxes[b].Trigger) &&
                Overlap(boxes[a].Bounds, boxes[b].Bounds)) {
                pairs.insert({a, b});
            }
        }
    }
    return pairs;
}

// Every pair the grid reports, counted, so that a pair reported twice shows.
std::map<Pair, int> GridPairs(const BroadphaseGrid& grid)
{
    std::map<Pair, int> pairs;
    grid.ForEachPair([&pairs](std::uint32_t a, std::uint32_t b) { ++pairs[{a, b}]; });
    return pairs;
}

void ExpectSamePairs(const BroadphaseGrid& grid, const std::vector<Box>& boxes, const char* when)
{
    const std::set<Pair> expected = PlainPairs(boxes);
    const std::map<Pair, int> found = GridPairs(grid);
    for (const auto& [pair, count] : found) {
        EXPECT_EQ(count, 1) << when << ": pair " << pair.first << "-" << pair.second << " reported " << count << " times";
        EXPECT_LT(pair.first, pair.second) << when;
        EXPECT_TRUE(expected.contains(pair)) << when << ": pair " << pair.first << "-" << pair.second
                                             << " does not overlap";
    }
    for (const Pair& pair : expected) {
        EXPECT_TRUE(found.contains(pair)) << when << ": pair " << pair.first << "-" << pair.second << " missed";
    }
}

// --- pairs -------------------------------------------------------------------------------------

struct CrowdCase {
    const char* Name;
    float CellSize;
    glm::vec3 Origin;  // where the crowd gathers
    float Spread;      // half the width of the crowd
    float MinSize;
    float MaxSize;
    float Step;  // how far a box moves at most per frame
};

class BroadphaseGridCrowd : public ::testing::TestWithParam<CrowdCase> {};

// A crowd of boxes of many sizes moving about, some solid, some leaving and coming back: the
// grid reports exactly the pairs a plain test of every two boxes finds, each once.
TEST_P(BroadphaseGridCrowd, ReportsEveryOverlappingPairOnce)
{
    const CrowdCase& c = GetParam();
    std::mt19937 random(99);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(c.MinSize, c.MaxSize);
    const auto place = [&](glm::vec3 centre) {
        const glm::vec3 half = glm::vec3(size(random), size(random), size(random)) * 0.5f;
        return GridBounds{centre - half, centre + half};
    };
    BroadphaseGrid grid(c.CellSize);
    std::vector<Box> boxes(60);
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        boxes[i].Bounds = place(c.Origin + glm::vec3(unit(random), unit(random), unit(random)) * c.Spread);
        boxes[i].Trigger = i % 4 != 0;
        grid.Place(i, boxes[i].Bounds, boxes[i].Trigger);
    }
    ExpectSamePairs(grid, boxes, "at the start");
    int overlaps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            Box& box = boxes[i];
            if (i % 7 == static_cast<std::uint32_t>(frame % 7)) {
                box.In = !box.In;  // leaves, or comes back
                if (!box.In) {
                    grid.Erase(i);
                    continue;
                }
            }
            if (!box.In) {
                continue;
            }
            const glm::vec3 move = glm::vec3(unit(random), unit(random), unit(random)) * c.Step;
            box.Bounds = i % 5 == 0 ? place((box.Bounds.Min + box.Bounds.Max) * 0.5f + move)  // resized too
                                    : GridBounds{box.Bounds.Min + move, box.Bounds.Max + move};
            grid.Place(i, box.Bounds, box.Trigger);
        }
        const auto in = static_cast<std::size_t>(std::count_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.In; }));
        ASSERT_EQ(grid.Count(), in);
        ExpectSamePairs(grid, boxes, ("frame " + std::to_string(frame)).c_str());
        overlaps += static_cast<int>(PlainPairs(boxes).size());
    }
    EXPECT_GT(overlaps, 300) << "the crowd should be dense enough to overlap a lot";
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, BroadphaseGridCrowd,
    ::testing::Values(
        // Small boxes about the size of a cell, crossing borders in every frame.
        CrowdCase{"SmallBoxesCrossingBorders", 1.0f, {0, 0, 0}, 3.0f, 0.2f, 1.5f, 0.6f},
        // Boxes on both sides of zero, where cells count down into negative coordinates.
        CrowdCase{"AroundTheOrigin", 2.0f, {-0.5f, -0.5f, -0.5f}, 3.0f, 0.1f, 2.5f, 0.5f},
        // Boxes of dozens of cells, and some too large for the cells at all, among small ones.
        CrowdCase{"LargeBoxesOverManyCells", 0.5f, {0, 0, 0}, 6.0f, 0.1f, 9.0f, 0.4f},
        // Far down the track, where a float has little room left after the point.
        CrowdCase{"FarFromTheOrigin", 2.0f, {40000.0f, -3000.0f, 250000.0f}, 6.0f, 0.5f, 3.0f, 0.5f},
        // Past the last cell the grid numbers: everything shares the border cells.
        CrowdCase{"BeyondTheLastCell", 1.0f, {-3.0e6f, 0.0f, 3.0e6f}, 8.0f, 1.0f, 4.0f, 1.0f}),
    [](const ::testing::TestParamInfo<CrowdCase>& p) { return p.param.Name; });

TEST(BroadphaseGrid, TwoBoxesSharingManyCellsAreReportedOnce)
{
    BroadphaseGrid grid(1.0f);
    grid.Place(3, {{0, 0, 0}, {4, 4, 4}}, true);      // 125 cells: held apart as large
    grid.Place(7, {{0.5f, 0.5f, 0.5f}, {3, 3, 3}}, false);  // 64 cells: in the grid
    grid.Place(9, {{1.5f, 1.5f, 1.5f}, {3.5f, 3.5f, 3.5f}}, true);  // 27 cells
    const std::map<Pair, int> found = GridPairs(grid);
    const std::map<Pair, int> expected{{{3, 7}, 1}, {{3, 9}, 1}, {{7, 9}, 1}};
    EXPECT_EQ(found, expected);
}

TEST(BroadphaseGrid, SolidBoxesPairOnlyWithTriggersAndTouchingBoxesOverlap)
{
    BroadphaseGrid grid(2.0f);
    grid.Place(0, {{0, 0, 0}, {1, 1, 1}}, false);
    grid.Place(1, {{0.5f, 0, 0}, {1.5f, 1, 1}}, false);  // solid on solid: never
    grid.Place(2, {{1, 0, 0}, {2, 1, 1}}, true);  // face to face with 0, over a cell border from 1's start
    const std::map<Pair, int> expected{{{0, 2}, 1}, {{1, 2}, 1}};
    EXPECT_EQ(GridPairs(grid), expected);

    grid.Place(1, {{0.5f, 0, 0}, {1.5f, 1, 1}}, true);  // now a trigger
    EXPECT_EQ(GridPairs(grid).size(), 3u);
}

TEST(BroadphaseGrid, AnErasedBoxLeavesNoTraceAndCanComeBack)
{
    BroadphaseGrid grid(1.0f);
    grid.Place(0, {{0, 0, 0}, {3, 1, 1}}, true);
    grid.Place(1, {{2, 0, 0}, {2.5f, 1, 1}}, true);
    grid.Place(2, {{-50, -50, -50}, {50, 50, 50}}, true);  // large
    EXPECT_EQ(GridPairs(grid).size(), 3u);

    grid.Erase(0);
    grid.Erase(0);  // twice is harmless
    grid.Erase(2);
    EXPECT_FALSE(grid.Contains(0));
    EXPECT_FALSE(grid.Contains(2));
    EXPECT_EQ(grid.Count(), 1u);
    EXPECT_TRUE(GridPairs(grid).empty());
    EXPECT_EQ(grid.CellCount(), 4u) << "the cells only 0 covered are given back";

    grid.Place(2, {{2, 0, 0}, {3, 1, 1}}, true);  // back, small this time
    const std::map<Pair, int> expected{{{1, 2}, 1}};
    EXPECT_EQ(GridPairs(grid), expected);
}

// Many cells taken and given back in turn: the cell table keeps finding every cell after its
// entries have been shifted about by removals.
TEST(BroadphaseGrid, CellsComeAndGoWithoutLosingAny)
{
    BroadphaseGrid grid(1.0f);
    std::vector<Box> boxes(400);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> cell(-40, 40);
    for (int round = 0; round < 20; ++round) {
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            if ((i + static_cast<std::uint32_t>(round)) % 3 == 0) {
                boxes[i].In = false;
                grid.Erase(i);
                continue;
            }
            const glm::vec3 corner(static_cast<float>(cell(random)), static_cast<float>(cell(random) / 8),
                                   static_cast<float>(cell(random)));
            boxes[i] = {{corner + 0.1f, corner + 1.4f}, true, true};
            grid.Place(i, boxes[i].Bounds, true);
        }
        ExpectSamePairs(grid, boxes, ("round " + std::to_string(round)).c_str());
    }
}

// --- segments ----------------------------------------------------------------------------------

// The fractions at which a segment enters and leaves a box, or none.
std::optional<std::pair<float, float>> Crossing(const glm::vec3& from, const glm::vec3& to, const GridBounds& box)
{
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = to[axis] - from[axis];
        if (d == 0.0f) {
            if (from[axis] < box.Min[axis] || from[axis] > box.Max[axis]) {
                return std::nullopt;
            }
            continue;
        }
        const float t0 = (box.Min[axis] - from[axis]) / d;
        const float t1 = (box.Max[axis] - from[axis]) / d;
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    return enter <= leave ? std::optional<std::pair<float, float>>({enter, leave}) : std::nullopt;
}

struct SegmentCase {
    const char* Name;
    glm::vec3 From;
    glm::vec3 To;
};

class BroadphaseGridSegment : public ::testing::TestWithParam<SegmentCase> {
protected:
    static constexpr std::uint32_t k_LargeEvery = 30;  // every so many boxes is one over many cells
};

// Boxes strewn about the segment's way, some large: the walk visits each box the segment
// meets exactly once, and when a visit reports a hit, still every box that begins before it.
TEST_P(BroadphaseGridSegment, MeetsEveryBoxAlongItOnceAndNoneBeyondTheNearestHit)
{
    const SegmentCase& c = GetParam();
    BroadphaseGrid grid(1.0f);
    std::vector<GridBounds> boxes;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> along(0.0f, 1.0f);
    std::uniform_real_distribution<float> aside(-1.5f, 1.5f);
    std::uniform_real_distribution<float> size(0.1f, 1.2f);
    for (std::uint32_t i = 0; i < 150; ++i) {
        const glm::vec3 centre = glm::mix(c.From, c.To, along(random)) + glm::vec3(aside(random), aside(random), aside(random));
        const float half = i % k_LargeEvery == 0 ? 6.0f : size(random);
        boxes.push_back({centre - half, centre + half});
        grid.Place(i, boxes.back(), i % 2 == 0);
    }
    std::vector<std::uint32_t> met;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        if (Crossing(c.From, c.To, boxes[i])) {
            met.push_back(i);
        }
    }
    ASSERT_GT(met.size(), 10u) << "the segment should run through the boxes";

    // No hit: every box the segment meets, once, and no other.
    std::vector<std::uint32_t> visited;
    grid.ForEachAlongSegment(c.From, c.To, [&](std::uint32_t index) {
        visited.push_back(index);
        return 1.0f;
    });
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, met);

    // A hit where the segment leaves each small box visited (the large ones are missed):
    // every box entered before the nearest such hit must still have been visited.
    float nearest = 1.0f;
    std::set<std::uint32_t> seen;
    grid.ForEachAlongSegment(c.From, c.To, [&](std::uint32_t index) {
        EXPECT_TRUE(seen.insert(index).second) << "box " << index << " visited twice";
        if (index % k_LargeEvery != 0) {
            nearest = std::min(nearest, Crossing(c.From, c.To, boxes[index])->second);
        }
        return nearest;
    });
    for (const std::uint32_t index : met) {
        if (Crossing(c.From, c.To, boxes[index])->first < nearest - 1e-3f) {
            EXPECT_TRUE(seen.contains(index)) << "box " << index << " begins before the nearest hit at " << nearest;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Segments, BroadphaseGridSegment,
    ::testing::Values(SegmentCase{"DownTheTrack", {0.3f, 0.5f, -5.0f}, {0.3f, 0.5f, 60.0f}},
                      SegmentCase{"Backwards", {0.3f, 0.5f, 60.0f}, {0.3f, 0.5f, -5.0f}},
                      SegmentCase{"Diagonal", {-20.0f, 13.0f, -7.5f}, {25.0f, -30.0f, 40.0f}},
                      SegmentCase{"AlongACellBorder", {0.0f, 1.0f, -10.0f}, {0.0f, 1.0f, 30.0f}},
                      SegmentCase{"FarFromTheOrigin", {90000.0f, 2.0f, -120000.0f}, {90030.0f, 2.0f, -120060.0f}},
                      // Far longer than there are boxes to test: box by box instead of cell by cell.
                      SegmentCase{"LongerThanTheCrowd", {0.0f, 0.0f, 0.0f}, {3000.0f, 0.0f, 2000.0f}}),
    [](const ::testing::TestParamInfo<SegmentCase>& p) { return p.param.Name; });

}  // namespace
