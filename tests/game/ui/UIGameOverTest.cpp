// The result screen: its entrance over time, the reward it reads, and the claim that pays
// once per showing and asks for the next level.
#include "game/ui/UIGameOver.h"

#include "tests/game/ui/ResultScreenTestWorld.h"

#include "game/runner/Inventory.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using result_test::NextLevelCounter;
using result_test::ResultScreenTestWorld;
using Tallowgate::Inventory;
using Tallowgate::UIGameOver;

class UIGameOverTest : public ::testing::Test {
protected:
    engine::LogCapture m_Log;
    ResultScreenTestWorld m_Run;
    UIGameOver& m_Screen = ResultScreenTestWorld::View<UIGameOver>();

    // The run ends with `reward` and the game flow shows the result screen.
    void EndRunWith(int pickups)
    {
        Inventory& inventory = Inventory::Instance();
        inventory.Reset();
        inventory.AddTmpMoney(pickups);
        inventory.EndRun();
        Tallowgate::UIManager::Instance().Show<UIGameOver>(true);
    }
    std::string Shown() const { return m_Screen.MoneyText()->GetText(); }
};

TEST_F(UIGameOverTest, TheEntrancePopsTheShineThenFadesInTheRewardThenTheClaimButton)
{
    struct Moment {
        float seconds;  // since the screen was shown
        float shine;
        float reward;
        float claim;
    };
    EndRunWith(0);
    ASSERT_TRUE(m_Screen.IsShown());
    const auto shine = [&] { return m_Screen.ShineTransform()->GetTransform().LocalScale().x; };
    const auto reward = [&] { return m_Screen.RewardGroup()->Alpha(); };
    const auto claim = [&] { return m_Screen.ClaimButtonGroup()->Alpha(); };
    EXPECT_EQ(shine(), 0.0f);
    EXPECT_EQ(reward(), 0.0f);
    EXPECT_EQ(claim(), 0.0f);
    int frame = 0;
    for (const Moment m : {Moment{0.25f, -1, 0, 0}, Moment{0.5f, 1, 0, 0}, Moment{0.75f, 1, -1, 0},
                           Moment{1.0f, 1, 1, 0}, Moment{1.25f, 1, 1, -1}, Moment{1.5f, 1, 1, 1}, Moment{3.0f, 1, 1, 1}}) {
        SCOPED_TRACE(m.seconds);
        for (; frame < static_cast<int>(m.seconds * runner_test::k_FramesPerSecond + 0.5f); ++frame) {
            m_Run.Tick();
        }
        // -1: on its way, neither where it started nor where it ends.
        for (const auto& [what, value, wanted] : {std::tuple{"shine", shine(), m.shine},
                                                  std::tuple{"reward", reward(), m.reward},
                                                  std::tuple{"claim", claim(), m.claim}}) {
            if (wanted < 0) {
                EXPECT_NE(value, 0.0f) << what;
                EXPECT_NE(value, 1.0f) << what;
            } else {
                EXPECT_NEAR(value, wanted, 1e-4f) << what;
            }
        }
    }
}

TEST_F(UIGameOverTest, ReadsTheRunsRewardAsAPlainWholeNumber)
{
    struct Case {
        int level;
        int pickups;
        const char* shown;
    };
    for (const Case c : {Case{2, 0, "300"}, Case{2, 12'345, "12645"}, Case{1, 10, "527"}, Case{1, 0, "527"}}) {
        SCOPED_TRACE(c.shown);
        ResultScreenTestWorld::Record().GameLevel = c.level;
        EndRunWith(c.pickups);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(m_Screen.RewardMoney(), std::stoll(c.shown));
    }
}

TEST_F(UIGameOverTest, ClaimingPaysOncePerShowingAndAsksForTheNextLevelOnce)
{
    ResultScreenTestWorld::Record().Money = 100;
    NextLevelCounter nextLevel;
    EndRunWith(50);  // 350
    Tallowgate::UIGeneralButton& claim = *m_Screen.ClaimButton();
    claim.ClickAction();
    EXPECT_EQ(ResultScreenTestWorld::Record().Money, 450);
    EXPECT_EQ(nextLevel.Count, 1);
    EXPECT_EQ(Inventory::Instance().TmpMoney(), 0) << "the claim empties the run's reward";
    claim.ClickAction();
    m_Run.TickSeconds(0.1f);
    claim.ClickAction();  // while the screen fades out
    EXPECT_EQ(ResultScreenTestWorld::Record().Money, 450);
    EXPECT_EQ(nextLevel.Count, 1);
    m_Run.TickSeconds(UIGameOver::k_ExitSeconds);
    EXPECT_FALSE(m_Screen.IsShown()) << "the screen is gone once it has faded out";

    // The next level's result screen pays its own reward, once.
    EndRunWith(0);
    EXPECT_EQ(Shown(), "300");
    claim.ClickAction();
    claim.ClickAction();
    EXPECT_EQ(ResultScreenTestWorld::Record().Money, 750);
    EXPECT_EQ(nextLevel.Count, 2);
}

TEST_F(UIGameOverTest, MoneyPickedUpAfterTheRunEndedIsNeitherShownNorPaid)
{
    ResultScreenTestWorld::Record().Money = 0;
    Inventory& inventory = Inventory::Instance();
    inventory.Reset();
    inventory.AddTmpMoney(20);
    inventory.EndRun();
    inventory.AddTmpMoney(70);  // a coin hit by a bullet still in flight at game over
    Tallowgate::UIManager::Instance().Show<UIGameOver>(true);
    inventory.AddTmpMoney(70);  // one more while the screen plays in
    EXPECT_EQ(Shown(), "320");
    m_Screen.ClaimButton()->ClickAction();
    EXPECT_EQ(ResultScreenTestWorld::Record().Money, 320) << "the claim pays what the screen shows";

    inventory.Reset();  // the workshop opens the next run to pickups again
    inventory.AddTmpMoney(5);
    EXPECT_EQ(inventory.TmpMoney(), 305);
}

}  // namespace
