#include "game/runner/Inventory.h"

#include "RunnerTestWorld.h"
#include "game/data/SaveManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"
#include "support/RunApp.h"

#include "engine/core/Log.h"
#include "engine/core/Application.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Tallowgate::Inventory;

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Data = support::MakeTempDir("tg-inventory-");
        engine::Application::SetPersistentDataPath(m_Data);
        for (const char* manager : {"SaveManager", "UIManager"}) {
            (void)engine::Instantiate(m_Run.World(), manager);
        }
        Record().GameLevel = 2;  // past the first level, whose reward is fixed
    }
    void TearDown() override { std::filesystem::remove_all(m_Data); }

    Tallowgate::PlayerSaveData& Record() { return Tallowgate::SaveManager::Instance()->GetPlayerSaveData(); }

    engine::LogCapture m_Quiet;
    std::string m_Data;
    runner_test::RunnerTestWorld m_Run;
};

TEST_F(InventoryTest, APickupPaysItsValueTimesTheIncomeRoundedToEven)
{
    struct Case {
        float income;
        int paid;
    };
    for (const Case c : {Case{1.5f, 20}, Case{2.5f, 20}, Case{0.4f, 0}, Case{3.5f, 40}}) {
        runner_test::RunnerTestWorld run;
        SCOPED_TRACE(c.income);
        (void)engine::Instantiate(run.World(), "SaveManager");
        Tallowgate::SaveManager::Instance()->GetPlayerSaveData().GameLevel = 2;
        Tallowgate::PlayerGun& gun = run.MakeGun("gun");
        Tallowgate::GunData row = runner_test::TestGunRow();
        row.Income = c.income;
        gun.SetGunData(row);
        run.SpawnRunner().SetUpMainGun(gun.GetObject());
        Inventory& inventory = Inventory::Instance();
        inventory.Reset();
        inventory.AddTmpMoney(10);
        EXPECT_EQ(inventory.TmpMoney(), Inventory::k_BaseRunReward + c.paid);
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
    inventory.AddTmpMoney(1000);
    EXPECT_EQ(inventory.TmpMoney(), 527);
}

TEST_F(InventoryTest, SpendingAndEarningMoveTheSavedBalanceAndThePanel)
{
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
    inventory.AddTmpMoney(0);
    inventory.ClaimLevelReward();
    EXPECT_EQ(Record().Money, 300);
    EXPECT_EQ(panel->OldMoney(), 300);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(m_Data) / "PlayerSaveData.json")) << "saved";
}

}  // namespace
