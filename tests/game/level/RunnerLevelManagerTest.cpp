// The level-test harness's wallet: the money pickups a run collects go into the game's run
// money, the screen's money panel shows what the run under way has collected, the line that
// ends the run names it, and the next run counts from 0 again.
#include "game/level/RunnerLevelManager.h"

#include "game/core/GameSession.h"
#include "game/core/Utils.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelRun.h"
#include "game/runner/Inventory.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "support/ContentFolder.h"
#include "support/GameTestWorld.h"
#include "support/ShippedLevelPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tallowgate::LevelRun;
using Tallowgate::RunnerLevelManager;

// Ninety seconds at 60 frames a second: a bound that makes a run that never ends fail the test
// instead of hanging it.
constexpr int k_MaxFrames = 60 * 90;

// Gives null when the world holds no harness, which the caller asserts on before using it.
RunnerLevelManager* Harness(engine::World& world)
{
    const auto found = world.FindObjectsOfType<RunnerLevelManager>();
    return found.empty() ? nullptr : found.front();
}

std::string PanelText(const Tallowgate::UIMoneyPanel& panel)
{
    const engine::SceneObject* money = panel.GetObject().Find("Pill/Money");
    const engine::ui::Text* text = money ? money->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->GetText() : "(no money text)";
}

TEST(RunnerLevelManager, TheRunsPickupsShowOnThePanelAndInTheLineThatEndsTheRunThenCountFromZero)
{
    const support::ShippedLevel& level = support::ShippedLevels().front();  // Level01: targets down the middle
    support::ContentFolder saves;
    // Set up before the session so that lines logged during boot are captured too. Locals are
    // destroyed in reverse order, so the session also ends while the log capture and the save
    // folder still exist.
    engine::LogCapture log;
    Tallowgate::GameSession session({Tallowgate::GameSession::DefaultAssetsFolder(), saves.Root(), 1, "LevelTest", false});
    ASSERT_TRUE(session.Boot());
    // Past the first run, whose reward is fixed whatever is picked up.
    Tallowgate::SaveManager::Instance()->GetPlayerSaveData().GameLevel = 2;
    LevelRun* run = LevelRun::Attach(session.World(), level.Number, support::ScriptOf(level.Path));
    ASSERT_NE(run, nullptr);
    // The saved level is already 2 and the script attached before this first frame, so the harness
    // plays it with both in place.
    session.Frame(support::k_FixedDt);
    RunnerLevelManager* harness = Harness(session.World());
    ASSERT_NE(harness, nullptr);
    const Tallowgate::UIManager* ui = Tallowgate::UIManager::Existing();
    Tallowgate::UIMoneyPanel* panel = ui ? ui->GetView<Tallowgate::UIMoneyPanel>() : nullptr;
    ASSERT_NE(panel, nullptr) << "the harness scene has a money panel";
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(PanelText(*panel), "0");

    std::string shownAtTheEnd;
    int collectedAtTheEnd = -1;
    // Both values are read before each frame, because the frame that ends the run also starts the
    // next one and sets them back to 0. When the loop stops they hold the state just before that
    // frame.
    for (int i = 0; i < k_MaxFrames && harness->Restarts() == 0; ++i) {
        shownAtTheEnd = PanelText(*panel);
        collectedAtTheEnd = harness->Collected();
        session.Frame(support::k_FixedDt);
    }
    ASSERT_EQ(harness->Restarts(), 1) << "the run did not end within " << k_MaxFrames << " frames";
    // The first lap is the finished run; the restart has already begun another.
    const LevelRun::Lap& lap = run->Laps().front();
    EXPECT_GT(lap.Collected, 0) << LevelRun::Describe(lap, 1);
    EXPECT_EQ(collectedAtTheEnd, lap.Collected) << "the harness and the run's notes count the same money";
    // The panel rolls its number up over time, so this also needs the roll to have caught up with
    // the last pickup before the run ended.
    EXPECT_EQ(shownAtTheEnd, Tallowgate::Utils::FormatGameNumberString(lap.Collected)) << "the panel had rolled to it";
    EXPECT_EQ(log.Count("RunnerLevelManager: run 1 is over, collected " + std::to_string(lap.Collected)), 1);
    EXPECT_TRUE(log.Contains(LevelRun::Describe(lap, 1))) << "the run's own line names the same money";

    // No frame has run since the one that restarted the level, so the count and the panel must
    // both be reset within that frame, with no rolling down.
    EXPECT_EQ(harness->Collected(), 0) << "the next run counts from 0";
    EXPECT_EQ(PanelText(*panel), "0");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_FALSE(log.Contains("first run")) << "no word on the first run's fixed reward past it";
}

TEST(RunnerLevelManager, SaysSoWhenTheSavedProgressIsOnTheFirstRunWhoseRewardIsFixed)
{
    support::ContentFolder saves;  // a fresh save: its progress is on the first run
    engine::LogCapture log;
    Tallowgate::GameSession session({Tallowgate::GameSession::DefaultAssetsFolder(), saves.Root(), 1, "LevelTest", false});
    ASSERT_TRUE(session.Boot());
    // One frame is enough for the notice, and no script is attached: it depends on the saved
    // progress, not on a run being played.
    session.Frame(support::k_FixedDt);
    // The amount comes from the game's own constant, so the expected line follows a change of the
    // reward. The count of 1 also rules out a repeated notice.
    EXPECT_EQ(log.Count("RunnerLevelManager: the saved progress is on its first run, whose reward is fixed at " +
                        std::to_string(Tallowgate::Inventory::k_FirstLevelReward)),
              1);
}

}  // namespace
