/*
 * Pins down the rules of the supply record: the price of the next purchase, the level gained by
 * buying, and the grid positions holding crates. Price and grid tests use a bare record, since
 * they need no tables or store. Purchase tests go through a record owned by a real save store in a
 * temporary folder, with a DataManager in the same world for the unlock table. Extreme counts are
 * tried as well, because a stored record can hold them.
 */
#include "game/data/SupplySaveData.h"

#include "engine/core/Log.h"
#include "engine/scene/Content.h"
#include "game/data/DataManager.h"
#include "game/data/SaveManager.h"
#include "tests/game/data/SaveTestSupport.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using Tallowgate::AttachmentSaveData;
using Tallowgate::SaveManager;
using Tallowgate::SupplySaveData;

namespace {

// Apart from 0 purchases, which cost 0, the rows follow 100 + round((BuyTimes - 1) x 2.7f): for 5
// that is 100 + round(10.8) = 111.
TEST(SupplySaveDataPrice, FollowsThePriceTable)
{
    const struct {
        int BuyTimes;
        int Price;
    } table[] = {
        {0, 0},     {1, 100},   {2, 103},   {3, 105},   {4, 108},   {5, 111},  {6, 114},
        {7, 116},   {11, 127},  {16, 140},  {26, 168},  {36, 194},  {101, 370},
    };
    for (const auto& row : table) {
        SupplySaveData supply;
        supply.BuyTimes = row.BuyTimes;
        EXPECT_EQ(supply.NextPrice(), row.Price) << "BuyTimes " << row.BuyTimes;
    }
}

// The products are exact halves only once rounded to float, as 2.7f lies slightly above 2.7.
// Worked in double, 15 x 2.7f stays just over 40.5 and would round to 41 instead of 40.
TEST(SupplySaveDataPrice, ExactHalvesGoToTheEvenNeighbour)
{
    // (BuyTimes - 1) x 2.7f is exactly 13.5, 40.5, 67.5 and 94.5 here.
    const int halves[][2] = {{6, 14}, {16, 40}, {26, 68}, {36, 94}};
    for (const auto& [buyTimes, step] : halves) {
        SupplySaveData supply;
        supply.BuyTimes = buyTimes;
        EXPECT_EQ(supply.NextPrice() - 100, step) << "BuyTimes " << buyTimes;
    }
}

// The price is held to the range of int at both ends. Subtracting 1 from INT_MIN in int arithmetic
// would already overflow, which is undefined.
TEST(SupplySaveDataPrice, StaysDefinedOnExtremeStoredCounts)
{
    SupplySaveData supply;
    supply.BuyTimes = INT_MAX;
    EXPECT_EQ(supply.NextPrice(), INT_MAX);
    supply.BuyTimes = INT_MIN;
    EXPECT_EQ(supply.NextPrice(), INT_MIN);
    supply.BuyTimes = -1;
    EXPECT_EQ(supply.NextPrice(), 95);  // round(-2 x 2.7f) = -5
}

class SupplySaveDataBuyTest : public ::testing::Test {
protected:
    // Content goes in before the DataManager is created, so the component starts in a world that
    // already has it.
    void SetUp() override
    {
        // The test content's crate-unlock table: levels 2 to 6 at 3, 5, 6, 10 and 12 purchases.
        m_Managed.World().SetContent(std::make_shared<engine::Content>(SaveTest::DataFile("content")));
        m_Managed.World().CreateObject("DataManager").AddComponent<Tallowgate::DataManager>();
    }

    // The order of these members matters: each is initialised from the one before it, and
    // destruction runs backwards, so the world and its store are gone before the folder is
    // removed.
    SaveTest::Folder m_Folder;
    SaveTest::ManagedStore m_Managed{m_Folder.Path()};
    SaveManager& m_Store = m_Managed.Store();
    SupplySaveData& m_Supply = m_Store.GetSupplySaveData();
};

TEST_F(SupplySaveDataBuyTest, LevelRisesOnceAtEachThreshold)
{
    std::vector<bool> levelUps;
    std::vector<int> levels;
    for (int purchase = 1; purchase <= 7; ++purchase) {
        // Starts as true to prove that OnBuyAction also writes false when no level is gained.
        bool levelUp = true;
        m_Supply.OnBuyAction(levelUp);
        levelUps.push_back(levelUp);
        levels.push_back(m_Supply.CurrentLevel);
    }
    EXPECT_EQ(levelUps, (std::vector<bool>{false, false, true, false, true, true, false}));
    // The counts 3, 5 and 6 bring levels 2, 3 and 4; the seventh purchase changes nothing, as
    // level 5 needs 10.
    EXPECT_EQ(levels, (std::vector<int>{1, 1, 2, 2, 3, 4, 4}));
    EXPECT_EQ(m_Supply.BuyTimes, 7);
}

TEST_F(SupplySaveDataBuyTest, NextUnlockCountIsTheCountOfTheNextLevel)
{
    // Level 5 reads the 12 of level 6. Levels 6 and 7 have no next row and are expected at 10 and
    // 8.
    const int counts[][2] = {{1, 3}, {2, 5}, {3, 6}, {5, 12}, {6, 10}, {7, 8}};  // past the table they fall
    for (const auto& [level, count] : counts) {
        m_Supply.CurrentLevel = level;
        EXPECT_EQ(m_Supply.NextUnlockCount(), count) << "level " << level;
    }
}

// A record outside any world finds no tables and answers with the largest int as its threshold,
// leaving a line in the log.
TEST(SupplySaveDataNoTables, NoPurchaseReachesANewLevel)
{
    engine::LogCapture log;
    SupplySaveData supply;
    EXPECT_EQ(supply.NextUnlockCount(), INT_MAX);
    EXPECT_TRUE(log.Contains("no game data tables"));
}

TEST_F(SupplySaveDataBuyTest, AtMostOneLevelPerPurchase)
{
    m_Supply.BuyTimes = 100;  // past every threshold of the table
    bool levelUp = false;
    m_Supply.OnBuyAction(levelUp);
    EXPECT_TRUE(levelUp);
    // Purchase 101 is past the counts of levels 2 to 6, yet the level moves only from 1 to 2.
    EXPECT_EQ(m_Supply.CurrentLevel, 2);
}

TEST_F(SupplySaveDataBuyTest, EveryPurchaseIsSaved)
{
    bool levelUp = false;
    m_Supply.OnBuyAction(levelUp);
    m_Supply.OnBuyAction(levelUp);
    // A second store opened on the same folder has to read the count from disk, so this fails if
    // OnBuyAction changes only the record in memory.
    EXPECT_EQ(Tallowgate::SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Get<SupplySaveData>().BuyTimes, 2);
}

// One more step past INT_MAX would be signed overflow, so both counters must stay put.
TEST_F(SupplySaveDataBuyTest, CountersStopAtTheLargestValue)
{
    m_Supply.BuyTimes = INT_MAX;
    m_Supply.CurrentLevel = INT_MAX;
    bool levelUp = false;
    m_Supply.OnBuyAction(levelUp);
    EXPECT_EQ(m_Supply.BuyTimes, INT_MAX);
    EXPECT_EQ(m_Supply.CurrentLevel, INT_MAX);
}

TEST(SupplySaveDataGrid, PositionsHoldACrateOrNothing)
{
    SupplySaveData supply;
    EXPECT_EQ(supply.GetGridAttachmentItemData(4), std::nullopt);  // never written
    supply.SetGridAttachmentItemData(4, AttachmentSaveData{3});
    supply.SetGridAttachmentItemData(0, std::nullopt);
    EXPECT_EQ(supply.GetGridAttachmentItemData(4), AttachmentSaveData{3});
    EXPECT_EQ(supply.GetGridAttachmentItemData(0), std::nullopt);
    // Writing nothing keeps the position as an entry without a crate; reading it gives the same
    // answer as a position that was never written.
    EXPECT_TRUE(supply.GridAttachmentItems.Contains(0));
    supply.SetGridAttachmentItemData(4, std::nullopt);
    EXPECT_EQ(supply.GetGridAttachmentItemData(4), std::nullopt);
}

}  // namespace
