// The bonus zone: rows laid out over the track's width from the bonus table, coloured in bands
// of four, retuned by row (also by the loader when the runner crosses the finish line), rows
// missing from the table standing dead, and the run ending once however many of the runner's
// colliders touch blocks together.
#include "game/level/BonusZone.h"

#include "tests/game/level/BonusTestWorld.h"

#include "game/core/Events.h"
#include "game/level/FinishLine.h"
#include "game/level/LevelLoader.h"
#include "game/level/Money.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "support/EventCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using level_test::BonusTestWorld;
using Tallowgate::BonusObstacle;
using Tallowgate::BonusZone;

// Off zero in both x and z, so a layout that ignored the zone's own position would be noticed.
constexpr glm::vec3 k_Origin{0.5f, 0.0f, 20.0f};

// Blocks are stored row by row, three to a row. With rows counted from 1 and columns from 0, a
// block has index 3 x (row - 1) + column, so row 9 starts at 24.
BonusObstacle& Block(const BonusZone& zone, std::size_t index)
{
    return *zone.Obstacles().at(index).Get();
}

std::string Shown(const BonusObstacle& block)
{
    return block.GetObject().Find("Obstacle")->Find("Value")->GetComponent<engine::TextLabel>()->GetText();
}

// The colour sits on the "Block" child's renderer, beside the "Value" label, so it is read there
// and not from the root object.
glm::vec4 ColourOf(const BonusObstacle& block)
{
    return block.GetObject().Find("Obstacle")->Find("Block")->GetComponent<engine::MeshRenderer>()->Color();
}

TEST(BonusZoneTest, RowsOfThreeSpreadOverTheTrackFromTheZonesOrigin)
{
    struct Case {
        float width;
        int rows;
        float spacing;  // width x 0.95 / 3
    };
    // The widths give 4.75 / 3, 6.65 / 3 and 5.7 / 3. The zone without rows has no blocks but
    // still has a spacing and its lead-in length of 6.
    const Case cases[] = {{5.0f, 20, 1.5833333f}, {7.0f, 4, 2.2166667f}, {6.0f, 0, 1.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + ", rows " + std::to_string(c.rows));
        BonusTestWorld track;
        BonusZone& zone = track.Zone(k_Origin, c.width, c.rows);
        EXPECT_NEAR(zone.ColumnSpacing(), c.spacing, 1e-5f);
        EXPECT_FLOAT_EQ(zone.Length(), 6.0f + 5.0f * static_cast<float>(c.rows));
        // Stops the test here when the count is off, as the loop below would then compare blocks
        // with the wrong places.
        ASSERT_EQ(zone.Obstacles().size(), static_cast<std::size_t>(3 * c.rows));
        for (std::size_t i = 0; i < zone.Obstacles().size(); ++i) {
            const glm::vec3 at = Block(zone, i).GetTransform().Position() - k_Origin;
            // Block 5, for example, is in column 5 % 3 - 1 = 1 and row 5 / 3 = 1, which puts it
            // one spacing to the right and at 6 + 5 = 11 along the track.
            const float column = static_cast<float>(i % 3) - 1.0f;  // -x, middle, +x
            const float row = static_cast<float>(i / 3);
            EXPECT_NEAR(at.x, column * c.spacing, 1e-4f) << "block " << i;
            EXPECT_NEAR(at.z, 6.0f + 5.0f * row, 1e-4f) << "block " << i;
            EXPECT_EQ(Block(zone, i).GetObject().Parent(), &zone.GetObject());
        }
    }
    // The loader's numbers: width 5 puts the columns at about -1.58, 0 and 1.58; with 20 rows
    // the last row stands at 101 and the zone is 106 long.
    BonusTestWorld track;
    BonusZone& zone = track.Zone(k_Origin, 5.0f, 20);
    EXPECT_NEAR(Block(zone, 0).GetTransform().Position().x - k_Origin.x, -1.58f, 0.01f);
    EXPECT_NEAR(Block(zone, 2).GetTransform().Position().x - k_Origin.x, 1.58f, 0.01f);
    // Block 59 is the last of 60: row index 19, so 6 + 5 x 19 = 101.
    EXPECT_NEAR(Block(zone, 59).GetTransform().Position().z - k_Origin.z, 101.0f, 1e-4f);
    EXPECT_FLOAT_EQ(zone.Length(), 106.0f);
}

TEST(BonusZoneTest, EachRowTakesItsNumberAndMoneyFromTheBonusTable)
{
    BonusTestWorld track;
    BonusZone& zone = track.Zone(k_Origin, 5.0f, 20);
    // Three blocks in each of 20 rows.
    EXPECT_EQ(track.MoneyOut(), 60) << "every block holds one pickup";
    struct Case {
        int row;  // from 1
        float value;
        float money;
    };
    // GameData/BonusObstacleConfig.csv
    const Case cases[] = {{1, 4.0f, 10.0f}, {9, 13.0f, 50.0f}, {20, 67.0f, 105.0f}};
    for (const Case& c : cases) {
        for (int column = 0; column < 3; ++column) {
            const BonusObstacle& block = Block(zone, static_cast<std::size_t>(3 * (c.row - 1) + column));
            SCOPED_TRACE("row " + std::to_string(c.row) + ", column " + std::to_string(column));
            EXPECT_FLOAT_EQ(block.Value(), c.value);
            // The chosen rows have whole numbers in the table, so the cast loses nothing and the
            // rounding up of the label plays no part.
            EXPECT_EQ(Shown(block), std::to_string(static_cast<int>(c.value)));
            ASSERT_NE(block.WaitingMoney(), nullptr);
            EXPECT_FLOAT_EQ(block.WaitingMoney()->Value(), c.money);
            EXPECT_FALSE(block.WaitingMoney()->IsActive()) << "it waits inside and cannot be collected";
        }
    }
}

// The band is (row - 1) / 4 in whole numbers: row 4 gives 0, row 5 gives 1 and row 21 gives 5. The
// cases take the first and last row of each band, where an off-by-one would show.
TEST(BonusZoneTest, RowsAreColouredInBandsOfFour)
{
    const glm::vec4 yellow{1.0f, 1.0f, 0.15f, 1.0f};
    const glm::vec4 green{0.15f, 1.0f, 0.15f, 1.0f};
    const glm::vec4 cyan{0.15f, 1.0f, 1.0f, 1.0f};
    const glm::vec4 blue{0.15f, 0.15f, 1.0f, 1.0f};
    const glm::vec4 magenta{1.0f, 0.15f, 1.0f, 1.0f};
    const glm::vec4 red{1.0f, 0.15f, 0.15f, 1.0f};
    const struct {
        int row;  // from 1
        glm::vec4 colour;
    } cases[] = {{1, yellow}, {4, yellow}, {5, green}, {8, green}, {9, cyan}, {12, cyan}, {13, blue}, {16, blue},
                 {17, magenta}, {20, magenta}, {21, red}, {24, red}, {25, yellow}, {28, yellow}};
    BonusTestWorld track;
    // With 28 rows the zone reaches a seventh band, rows 25 to 28, which must be yellow again.
    BonusZone& zone = track.Zone(k_Origin, 5.0f, 28);
    for (const auto& c : cases) {
        for (int column = 0; column < 3; ++column) {
            const glm::vec4 shown = ColourOf(Block(zone, static_cast<std::size_t>(3 * (c.row - 1) + column)));
            for (int channel = 0; channel < 4; ++channel) {
                EXPECT_NEAR(shown[channel], c.colour[channel], 1e-6f) << "row " << c.row << ", channel " << channel;
            }
        }
    }
    // Band steps as CalcColor reads them: the seventh band is the first again, and half steps
    // round to the even hue three bands on (1.5 reads as band 1, 2.5 and 3.5 both as band 3).
    EXPECT_EQ(BonusZone::CalcColor(6.0f), yellow);
    // Three bands on, 1.5 becomes 4.5, which rounds to the even 4, and 4 - 3 is band 1, green. In
    // the same way 2.5 gives 5.5, then 6, and 3.5 gives 6.5, then 6; both end at band 3, blue.
    EXPECT_EQ(BonusZone::CalcColor(1.5f), green);
    EXPECT_EQ(BonusZone::CalcColor(2.5f), blue);
    EXPECT_EQ(BonusZone::CalcColor(3.5f), blue);
}

// The ramp is 0 up to 2, climbs to 1 at 3, stays there up to 5 and falls back to 0 at 6. Inputs
// outside 0 to 6 are wrapped first: 8.5 reads as 2.5, and -3.5 does too. A remainder that keeps
// the sign, as std::fmod gives, would leave negative inputs off the ramp.
TEST(BonusZoneTest, TheHueRampWrapsRoundItsPeriodOfSix)
{
    const struct {
        float x;
        float y;
    } cases[] = {{0.0f, 0.0f}, {1.9f, 0.0f}, {2.0f, 0.0f}, {2.5f, 0.5f}, {3.0f, 1.0f}, {4.9f, 1.0f},
                 {5.0f, 1.0f}, {5.5f, 0.5f}, {6.0f, 0.0f}, {-1.0f, 1.0f}, {-3.5f, 0.5f}, {7.0f, 0.0f},
                 {8.5f, 0.5f}, {9.0f, 1.0f}, {13.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(BonusZone::CalcY(c.x), c.y, 1e-6f) << "x " << c.x;
    }
}

TEST(BonusZoneTest, RetuningARowSetsItsThreeBlocksAndARowOutsideTheZoneNothing)
{
    BonusTestWorld track;
    BonusZone& zone = track.Zone(k_Origin, 5.0f, 20);
    // The numbers as laid out, against which each later state is compared.
    std::vector<float> before;
    for (const auto& block : zone.Obstacles()) {
        before.push_back(block->Value());
    }
    // Gives the indexes of the blocks whose number differs from the first layout. It compares with
    // the start and not with the previous call, so changes add up.
    const auto changed = [&] {
        std::vector<std::size_t> indexes;
        for (std::size_t i = 0; i < zone.Obstacles().size(); ++i) {
            if (Block(zone, i).Value() != before[i]) {
                indexes.push_back(i);
            }
        }
        return indexes;
    };
    // One row past the end, and two before the first. Row 0 would start at index 3 x (0 - 1) = -3,
    // so it has to be turned away before the index is used.
    for (const int outside : {21, 0, -1}) {
        zone.UpdateObstacleValues(outside, 30.0f);
        EXPECT_TRUE(changed().empty()) << "row " << outside;
    }
    // Row 20 starts with 67, so 30 is a visible change; a number equal to the old one would go
    // unnoticed by the comparison.
    zone.UpdateObstacleValues(20, 30.0f);
    EXPECT_EQ(changed(), (std::vector<std::size_t>{57, 58, 59}));
    EXPECT_EQ(Shown(Block(zone, 58)), "30");

    // Retuned to nothing, a row is shot down at once: its money drops.
    zone.UpdateObstacleValues(2, 0.0f);
    // Row 2 covers indexes 3 to 5.
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_TRUE(Block(zone, i).IsDestroyed()) << "block " << i;
        EXPECT_EQ(Block(zone, i).WaitingMoney(), nullptr) << "block " << i << " dropped its money";
    }
    // The three dropped coins have left their blocks but not returned to the pool, so the total is
    // unchanged.
    EXPECT_EQ(track.MoneyOut(), 60) << "dropped money lies on the track";
}

TEST(BonusZoneTest, RowsMissingFromTheTableStandDeadAndLetTheRunnerThrough)
{
    // The shipped table has 40 rows.
    engine::LogCapture log;
    // The log capture above is already running when the zone is laid out, as the warning is
    // written during that step.
    BonusTestWorld track;
    support::EventCounter<Tallowgate::GameOverEvent> gameOvers;
    BonusZone& zone = track.Zone(k_Origin, 5.0f, 42);
    const auto warnings = log.Warnings();
    // Counts lines holding both the row list and the table's name. Exactly one is wanted, so a
    // warning for each row or each block would fail.
    const auto named = std::count_if(warnings.begin(), warnings.end(), [](const std::string& line) {
        return line.find("41, 42") != std::string::npos && line.find("BonusObstacleConfig") != std::string::npos;
    });
    EXPECT_EQ(named, 1) << "one warning names the rows and the table";
    for (std::size_t i = 0; i < zone.Obstacles().size(); ++i) {
        const BonusObstacle& block = Block(zone, i);
        // Forty rows of three fill indexes 0 to 119; rows 41 and 42 take 120 to 125.
        EXPECT_EQ(block.IsDestroyed(), i >= 120) << "block " << i;
    }
    EXPECT_EQ(track.MoneyOut(), 120) << "the dead rows hold no money";
    // The middle block of row 41.
    const BonusObstacle& dead = Block(zone, 121);
    EXPECT_FALSE(dead.GetObject().Find("Obstacle")->ActiveSelf()) << "nothing to see";

    // The next test puts parts at this same height on live blocks and the run ends, so the height
    // is not what keeps this one from ending it.
    track.RunnerPart(dead.GetTransform().Position() + glm::vec3(0.0f, 0.8f, 0.0f));
    track.Tick(2);
    EXPECT_EQ(gameOvers.Count(), 0) << "the runner passes where a dead block stands";
}

// Each block stops only its own repeated reports, so several blocks touched in one step need a
// guard shared by the zone. Four blocks in two rows are touched here and one event is allowed.
TEST(BonusZoneTest, TheRunEndsOnceWhenTheRunnerAndItsGunsTouchBlocksTogether)
{
    BonusTestWorld track;
    support::EventCounter<Tallowgate::GameOverEvent> gameOvers;
    BonusZone& zone = track.Zone(k_Origin, 5.0f, 4);
    // The runner between the first two columns and a gun on each side, all in the first row.
    for (std::size_t i = 0; i < 3; ++i) {
        track.RunnerPart(Block(zone, i).GetTransform().Position() + glm::vec3(0.0f, 0.8f, -0.4f));
    }
    track.RunnerPart(Block(zone, 3).GetTransform().Position() + glm::vec3(0.0f, 0.8f, 0.0f));  // one in row 2
    track.Tick(3);
    // The count is taken after three ticks, so contacts that last beyond the first step must not
    // end the run again either.
    EXPECT_EQ(gameOvers.Count(), 1);
    EXPECT_TRUE(zone.EndedRun());
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Block(zone, i).IsDestroyed()) << "touching a block does not shoot it down";
    }
}

TEST(BonusZoneTest, CrossingTheFinishRetunesTheLastFourRowsToTheRunnersFirepower)
{
    engine::LogCapture log;
    BonusTestWorld track;
    // Here the zone comes from the loader and not from the test helper, because the loader is what
    // retunes the rows when the finish line is crossed.
    Tallowgate::LevelLoader& loader = *engine::Instantiate(track.World(), "LevelLoader")
                                           .GetComponent<Tallowgate::LevelLoader>();
    // Pinned before loading, so the test gets the same level whatever progress would otherwise
    // select.
    loader.PinRegularLevel(1);
    loader.LoadLevel();
    track.Tick();  // the zone lays out its blocks
    // The loader hands out a more general type; the cast gives null when the level placed some
    // other kind of zone.
    auto* zone = dynamic_cast<BonusZone*>(loader.CurrentBonusZone());
    ASSERT_NE(zone, nullptr) << "the shipped level's marker is the real zone";
    ASSERT_EQ(zone->Rows(), 20);
    ASSERT_EQ(zone->Obstacles().size(), 60u);
    // Index 47 is 3 x 15 + 2, the last block of the row just before the four that change.
    const float untouched = Block(*zone, 47).Value();  // row 16

    std::vector<Tallowgate::FinishLine*> lines = track.World().FindObjectsOfType<Tallowgate::FinishLine>();
    ASSERT_EQ(lines.size(), 1u);
    // Called directly, so the runner does not have to travel the whole level first.
    lines.front()->Cross();
    const float m = track.Runner().GetPosibleMaxDamage();
    // With a firepower of 0 each expected number would be 0 as well, and the comparisons below
    // would say nothing about the factors.
    ASSERT_GT(m, 0.0f);
    // With a firepower of 10, for example, rows 17 to 20 would read 8, 10, 12 and 15, growing
    // harder towards the prize.
    const struct {
        int row;
        float factor;
    } cases[] = {{20, 1.5f}, {19, 1.2f}, {18, 1.0f}, {17, 0.8f}};
    for (const auto& c : cases) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_FLOAT_EQ(Block(*zone, static_cast<std::size_t>(3 * (c.row - 1) + column)).Value(), c.factor * m)
                << "row " << c.row;
        }
    }
    EXPECT_FLOAT_EQ(Block(*zone, 47).Value(), untouched) << "row 16 keeps its number";
}

}  // namespace
