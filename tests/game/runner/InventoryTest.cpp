/*
 * Checks the money of a run and the saved balance behind it. Pickups go through AddTmpMoney, are
 * multiplied by the income of the runner's main gun and add up on top of a base reward;
 * ClaimLevelReward then moves the sum into the player's save record, which the money panel shows.
 * Earning, spending and updating change that record directly. The inventory is one shared instance
 * that outlives a single test, so a test that reads the run's reward calls Reset first. The save
 * record is reached through the SaveManager, which therefore has to be created before it is used.
 */
#include "game/runner/Inventory.h"

#include "RunnerTestWorld.h"
#include "game/data/SaveManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"
#include "support/RunApp.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace {

using Tallowgate::Inventory;

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Data = support::MakeTempDir("tg-inventory-");
        // The folder is set before the managers are created, so that saves land in this test's own
        // directory.
        m_Run.World().Services().Get<engine::DataFolder>().SetPath(m_Data);
        for (const char* manager : {"SaveManager", "UIManager"}) {
            (void)engine::Instantiate(m_Run.World(), manager);
        }
        Record().GameLevel = 2;  // past the first level, whose reward is fixed
    }
    void TearDown() override { std::filesystem::remove_all(m_Data); }

    // Looks the record up on each call instead of keeping a reference to it.
    Tallowgate::PlayerSaveData& Record() { return Tallowgate::SaveManager::Instance()->GetPlayerSaveData(); }

    // Declared before the world, so it is already capturing when the world is built and still
    // there when the world is torn down.
    engine::LogCapture m_Quiet;
    std::string m_Data;
    runner_test::RunnerTestWorld m_Run;
};

TEST_F(InventoryTest, APickupPaysItsValueTimesTheIncomeRoundedToEven)
{
    struct Case {
        float income;
        std::int64_t paid;
    };
    constexpr std::int64_t k_Max = std::numeric_limits<int>::max();
    // The extremes saturate the reward instead of overflowing on the way; a negative income
    // pays nothing rather than taking the reward away.
    for (const Case c : {Case{1.5f, 20}, Case{2.5f, 20}, Case{0.4f, 0}, Case{3.5f, 40}, Case{1e6f, 10'000'000},
                         Case{3e38f, k_Max - Inventory::k_BaseRunReward}, Case{-3e38f, 0}, Case{-2.0f, 0}}) {
        runner_test::RunnerTestWorld run;
        SCOPED_TRACE(c.income);
        (void)engine::Instantiate(run.World(), "SaveManager");
        Tallowgate::SaveManager::Instance()->GetPlayerSaveData().GameLevel = 2;
        Tallowgate::PlayerGun& gun = run.MakeGun("gun");
        Tallowgate::GunData row = runner_test::TestGunRow();
        row.Income = c.income;
        gun.SetGunData(row);
        // The income is taken from the runner's main gun; without this hand-over the pickup would
        // count at face value.
        run.SpawnRunner().SetUpMainGun(gun.GetObject());
        Inventory& inventory = Inventory::Instance();
        inventory.Reset();
        inventory.AddTmpMoney(10);
        // The income is rounded before it is multiplied, not the product: 1.5 and 2.5 both become
        // 2 and pay 20 for a pickup of 10, 3.5 becomes 4 and pays 40, 0.4 becomes 0. For 3e38 the
        // paid part is what is left above the base, so the whole reward is exactly the largest
        // int.
        EXPECT_EQ(std::int64_t{inventory.TmpMoney()}, Inventory::k_BaseRunReward + c.paid);
    }
}

TEST_F(InventoryTest, TheRewardStartsAtItsBaseAndTheFirstLevelAlwaysPaysItsOwn)
{
    Inventory& inventory = Inventory::Instance();
    inventory.Reset();
    inventory.AddTmpMoney(0);
    EXPECT_EQ(inventory.TmpMoney(), 300) << "no pickups, no runner: the base";
    inventory.AddTmpMoney(7);
    EXPECT_EQ(inventory.TmpMoney(), 307) << "without a runner the money is not multiplied";
    Record().GameLevel = 1;
    // On level 1 the 1000 is ignored: the reward is 527, not 1307.
    inventory.AddTmpMoney(1000);
    EXPECT_EQ(inventory.TmpMoney(), 527);
}

TEST_F(InventoryTest, SpendingAndEarningMoveTheSavedBalanceAndThePanel)
{
    // Written before Reset and before the panel is looked up, so the first figure the panel shows
    // is already 500.
    Record().Money = 500;
    Inventory& inventory = Inventory::Instance();
    inventory.Reset();
    auto* panel = Tallowgate::UIManager::Instance().GetView<Tallowgate::UIMoneyPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->OldMoney(), 500) << "the workshop shows the saved balance at once";
    EXPECT_FALSE(inventory.SpendMoney(501));
    EXPECT_EQ(Record().Money, 500);
    EXPECT_TRUE(inventory.SpendMoney(500));
    EXPECT_EQ(Record().Money, 0);
    // A pickup of zero brings the reward to its base of 300 without adding to it, so the claim has
    // a known sum to pay onto the empty balance.
    inventory.AddTmpMoney(0);
    inventory.ClaimLevelReward();
    EXPECT_EQ(Record().Money, 300);
    EXPECT_EQ(panel->OldMoney(), 300);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(m_Data) / "PlayerSaveData.json")) << "saved";
}

TEST_F(InventoryTest, MoneyStaysWithinZeroAndTheLargestBalanceAndNegativeAmountsAreRefused)
{
    constexpr int k_Max = Inventory::k_MaxMoney;
    enum class Op { Earn, Spend, Update };
    struct Case {
        const char* name;
        int balance;
        Op op;
        int amount;
        bool spent;  // what SpendMoney answers
        int after;
        // Tells a negative amount, which is logged, from a price that is merely too high, which is
        // refused silently.
        bool warned;
    };
    // The lowest int has no positive counterpart, so it must be refused by its sign before any
    // arithmetic on it. The `spent` column matters only to the Spend rows.
    const Case cases[] = {
        {"earning stops at the largest balance", k_Max - 5, Op::Earn, 10, false, k_Max, false},
        {"earning the largest amount on top", k_Max, Op::Earn, k_Max, false, k_Max, false},
        {"earning a negative amount", 500, Op::Earn, -200, false, 500, true},
        {"spending the whole balance", 500, Op::Spend, 500, true, 0, false},
        {"spending one more than the balance", 500, Op::Spend, 501, false, 500, false},
        {"spending a negative amount", 500, Op::Spend, -1, false, 500, true},
        {"spending the lowest amount there is", 500, Op::Spend, std::numeric_limits<int>::min(), false, 500, true},
        {"setting a negative balance", 500, Op::Update, -1, false, 500, true},
    };
    Inventory& inventory = Inventory::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture keeps everything logged so far; without clearing it, one row's warning would
        // answer for the next.
        m_Quiet.Clear();
        Record().Money = c.balance;
        switch (c.op) {
        case Op::Earn: inventory.EarnMoney(c.amount); break;
        case Op::Spend: EXPECT_EQ(inventory.SpendMoney(c.amount), c.spent); break;
        case Op::Update: inventory.UpdatePlayerMoney(c.amount); break;
        }
        EXPECT_EQ(Record().Money, c.after);
        EXPECT_EQ(m_Quiet.Contains("negative amount"), c.warned);
    }
    // A plain comparison with the balance of 500 would accept -1.
    EXPECT_FALSE(inventory.Afford(-1)) << "a negative price is no price";

    inventory.Reset();
    m_Quiet.Clear();
    inventory.AddTmpMoney(-50);
    EXPECT_EQ(inventory.TmpMoney(), Inventory::k_BaseRunReward) << "a negative pickup changes nothing";
    EXPECT_TRUE(m_Quiet.Contains("negative amount"));
}

TEST_F(InventoryTest, TheClaimPaysTheRunsRewardOnceAndPickupsAfterTheRunEndedAddNothing)
{
    Record().Money = 1000;
    Inventory& inventory = Inventory::Instance();
    inventory.Reset();
    inventory.AddTmpMoney(40);
    // The 40 before this call counts and the 60 after it does not, which leaves 300 + 40.
    inventory.EndRun();
    EXPECT_TRUE(inventory.RunEnded());
    inventory.AddTmpMoney(60);
    EXPECT_EQ(inventory.TmpMoney(), 340);
    // The first claim pays 340 and empties the reward, so the second has nothing left to add.
    inventory.ClaimLevelReward();
    inventory.ClaimLevelReward();
    EXPECT_EQ(Record().Money, 1340);
    EXPECT_EQ(inventory.TmpMoney(), 0);
    inventory.Reset();
    EXPECT_FALSE(inventory.RunEnded()) << "the next visit to the workshop opens a new run";
    inventory.AddTmpMoney(60);
    EXPECT_EQ(inventory.TmpMoney(), 360);
}

}  // namespace
