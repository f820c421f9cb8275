/*
 * Drives GameMain through its states by broadcasting events or clicking buttons, then checks the
 * state, the log, the analytics file and which manager sets were built or destroyed. GameMainTest
 * runs small test templates whose components journal their hooks, while GameLoopTest instantiates
 * the "GameMain" template with its real screens, save data and guns. In both, the data folder is
 * redirected before GameMain is made, and one tick is needed for the SDK to report ready. A
 * broadcast changes the state at once, but replaced sets go at the end of the frame, so tests tick
 * before counting destroyed objects.
 */
#include "game/core/GameMain.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HarborlightSdk.h"
#include "engine/scene/Instantiate.h"
#include "game/core/GameTypes.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelLoader.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/Inventory.h"
#include "game/runner/PlayerController.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIGunBuild.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"
#include "game/ui/UIUnlockWeapon.h"
#include "game/data/GunBuildSaveData.h"
#include "support/GameTestWorld.h"
#include "support/HookRecorder.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using support::HookRecorder;
using Tallowgate::EventManager;
using Tallowgate::GameMain;
using Tallowgate::States;

constexpr float k_Dt = 1.0f / 60.0f;

class GameMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tallowgate::RegisterGameTypes();
        support::RegisterTestComponents();
        data = support::MakeTempDir("tg-gamemain-");
        // Has to precede Start, so that what GameMain writes, such as analytics.jsonl, lands in
        // this test's own folder.
        world.Services().Get<engine::DataFolder>().SetPath(data);
        // The journal is shared by all recorders in the process, so entries of an earlier test
        // would otherwise be counted here.
        HookRecorder::Journal().clear();
        world.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/content"));
        Start("FlowGameMain");
    }
    // Makes a GameMain from the named template and runs its first frame. It can be called again
    // within a test: the earlier game is destroyed at once, before the new one is made, so the two
    // never listen side by side.
    void Start(const std::string& gameMainTemplate)
    {
        if (game != nullptr) {
            world.DestroyImmediate(*game);
        }
        game = &engine::Instantiate(world, gameMainTemplate).GetComponent<GameMain>()->GetObject();
        world.Tick(k_Dt);  // the SDK reports ready on this frame
    }
    void TearDown() override
    {
        std::filesystem::remove_all(data);
    }

    GameMain& Main() { return *game->GetComponent<GameMain>(); }
    // Counts exact matches of a whole "<component>.<hook>" entry, not of a part of it.
    int Count(const std::string& entry) const
    {
        const auto& j = HookRecorder::Journal();
        return static_cast<int>(std::count(j.begin(), j.end(), entry));
    }
    // The event type is named by the caller, so the argument can be left out for a default event
    // or given as a braced list, as in Send<GameOverUnlockEvent>({7}).
    template <typename E>
    void Send(E e = {})
    {
        EventManager::Instance().Broadcast(e);
    }

    std::string data;
    engine::LogCapture log;  // made before the world so it sees the whole walk
    engine::World world;
    // Not owned here: the world owns the object, and Start replaces the pointer when it replaces
    // the game.
    engine::SceneObject* game = nullptr;
};

// The tick in Start already carries the game from Init to GunBuild, so the test only inspects what
// that one frame left behind.
TEST_F(GameMainTest, ReadyWalksInitLoadingGunBuildBuildingEachSetOnce)
{
    EXPECT_EQ(Main().CurrentState(), States::GunBuild);
    EXPECT_EQ(Count("Preloaded.Awake"), 1);
    EXPECT_EQ(Count("Workshop.Awake"), 1);
    // The runner set is not built ahead of time; it first appears when a run starts.
    EXPECT_EQ(Count("RunnerA.Awake"), 0);
    const auto lines = log.Lines();
    // Gives the first line containing the text. A text that is missing gives end(), which no found
    // line comes after, so the left side of each EXPECT_LT must be present for the check to hold.
    const auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_LT(at("Harborlight: ready"), at("GameMain: state Init"));
    EXPECT_LT(at("GameMain: state Init"), at("GameMain: state Loading"));
    EXPECT_LT(at("GameMain: state Loading"), at("GameMain: state GunBuild"));

    Main().OnHarborlightReady();  // a second ready call must not build a second preloaded set
    EXPECT_EQ(Count("Preloaded.Awake"), 1);
}

TEST_F(GameMainTest, RunSwapsTheSetsInTheSameFrameAndClaimBringsTheWorkshopBack)
{
    Send<Tallowgate::StartRunEvent>();
    EXPECT_EQ(Main().CurrentState(), States::SetUpRunner);
    // The broadcast itself builds both runner managers; no frame has passed yet.
    EXPECT_EQ(Count("RunnerA.Awake") + Count("RunnerB.Awake"), 2);
    world.Tick(k_Dt);
    EXPECT_EQ(Count("Workshop.OnDestroy"), 1) << "the workshop set goes at the end of the frame the run starts";
    EXPECT_EQ(Main().RunnerManagers().size(), 2u);

    Send<Tallowgate::GameOverEvent>();
    EXPECT_EQ(Main().CurrentState(), States::GameOver);
    Send<Tallowgate::NextLevelEvent>();
    // Lets the frame end, so the runner set's OnDestroy hooks have run before they are counted.
    world.Tick(k_Dt);
    EXPECT_EQ(Main().CurrentState(), States::GunBuild);
    EXPECT_EQ(Count("RunnerA.OnDestroy") + Count("RunnerB.OnDestroy"), 2);
    EXPECT_EQ(Count("Workshop.Awake"), 2) << "a new workshop set";
    EXPECT_EQ(Count("Preloaded.OnDestroy"), 0) << "the preloaded set lives on";
}

// Sends events in states that have no use for them, and sends the useful ones twice. A repeated
// event finds the state already changed by the first one and must have no further effect.
TEST_F(GameMainTest, EventsActOnlyInTheStateTheirTransitionLeaves)
{
    // In GunBuild only StartRunEvent acts.
    Send<Tallowgate::GameOverEvent>();
    Send<Tallowgate::NextLevelEvent>();
    Send<Tallowgate::GameOverUnlockEvent>({7});
    EXPECT_EQ(Main().CurrentState(), States::GunBuild);
    EXPECT_TRUE(log.Contains("GameMain: NextLevelEvent ignored in state GunBuild"));

    Send<Tallowgate::StartRunEvent>();
    Send<Tallowgate::StartRunEvent>();  // a double tap on start builds one runner set
    EXPECT_EQ(Count("RunnerA.Awake"), 1);

    // Two bonus blocks in one frame, then a double-tapped claim: one game over, one advance.
    Send<Tallowgate::GameOverEvent>();
    Send<Tallowgate::GameOverEvent>();
    EXPECT_EQ(log.Count("GameMain: state GameOver"), 1);
    Send<Tallowgate::NextLevelEvent>();
    Send<Tallowgate::NextLevelEvent>();
    world.Tick(k_Dt);
    // One Awake from the start of the game and one from the first claim; a second advance would
    // make it 3.
    EXPECT_EQ(Count("Workshop.Awake"), 2);
    EXPECT_EQ(Main().CurrentState(), States::GunBuild);
}

TEST_F(GameMainTest, WithoutAnUnlockScreenThePrizeEndsTheRunPlainlyAndUnlocksNothing)
{
    const struct {
        int GunId;
        const char* Logged;
    } cases[] = {
        {7, "prize reached for gun 7; there is no unlock screen yet, so the run ends plainly"},
        {0, "prize reached with gun id 0, which names no gun; the run ends plainly"},
        {-2, "prize reached with gun id -2, which names no gun; the run ends plainly"},
    };
    // All cases run in one game, so each pass must end back in GunBuild for the next StartRunEvent
    // to be accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.GunId);
        Send<Tallowgate::StartRunEvent>();
        // Drops the lines of the run's start and of earlier passes, so the counts below cover this
        // ending alone.
        log.Clear();
        Send<Tallowgate::GameOverUnlockEvent>({c.GunId});
        EXPECT_EQ(log.Count(c.Logged), 1);
        EXPECT_FALSE(log.Contains("unlocked")) << "nothing is unlocked here";
        EXPECT_EQ(Main().CurrentState(), States::GameOver) << "the run does not wait for a screen the game lacks";
        EXPECT_EQ(log.Count("GameMain: state GameOver"), 1);
        Send<Tallowgate::GameOverUnlockEvent>({c.GunId});  // a second arrival changes nothing more
        EXPECT_EQ(log.Count("GameMain: state GameOver"), 1);
        Send<Tallowgate::NextLevelEvent>();
        world.Tick(k_Dt);
        EXPECT_EQ(Main().CurrentState(), States::GunBuild) << "the claim goes back to the workshop";
    }
}

// Reads the first two lines of the analytics file. The search text joins event and level, so it
// also fixes that these two fields stand next to each other in that order.
TEST_F(GameMainTest, EachRunReportsTheSameLevelStartedAndCompleted)
{
    Send<Tallowgate::StartRunEvent>();
    Send<Tallowgate::GameOverEvent>();
    std::ifstream in(std::filesystem::path(data) / "analytics.jsonl");
    std::string started;
    std::string completed;
    std::getline(in, started);
    std::getline(in, completed);
    EXPECT_NE(started.find("\"event\":\"level_started\",\"level\":1"), std::string::npos) << started;
    EXPECT_NE(completed.find("\"event\":\"level_completed\",\"level\":1"), std::string::npos) << completed;
}

// The switch works both ways: an event sent while disabled is lost rather than kept for later, and
// enabling again is enough to hear the next one.
TEST_F(GameMainTest, ADisabledGameMainHearsNothing)
{
    Main().SetEnabled(false);
    Send<Tallowgate::StartRunEvent>();
    EXPECT_EQ(Main().CurrentState(), States::GunBuild);
    Main().SetEnabled(true);
    Send<Tallowgate::StartRunEvent>();
    EXPECT_EQ(Main().CurrentState(), States::SetUpRunner);
}

TEST_F(GameMainTest, APreloadedSetThatFailsStopsTheGameInInitNamingTheFile)
{
    const struct {
        const char* Template;
        const char* Expected;  // the start of the failure: the file the game cannot do without
    } cases[] = {
        {"FlowGameMainBadManager", "templates/test/BadValue.json: /components/0/m_Speed"},
        {"FlowGameMainNoTables", "GameData/Guns.csv: the table did not load"},
    };
    EXPECT_EQ(Main().StartupFailure(), "") << "the good preloaded set starts";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Template);
        // The good game made in SetUp has already logged a Workshop.Awake; without clearing, the
        // zero expected below could not be met.
        HookRecorder::Journal().clear();
        Start(c.Template);
        // rfind with position 0 can match only at the very start, so a result of 0 means the
        // failure begins with the expected text, whatever follows it.
        EXPECT_EQ(Main().StartupFailure().rfind(c.Expected, 0), 0u) << Main().StartupFailure();
        EXPECT_EQ(Main().CurrentState(), States::Init);
        EXPECT_EQ(Count("Workshop.Awake"), 0) << "the workshop never opens";
        // Start has already run one frame; another one shows that the game does not move on later.
        world.Tick(k_Dt);
        EXPECT_EQ(Main().CurrentState(), States::Init) << "it stays stopped";
    }
}

// The analytics lines written so far, each read as JSON.
std::vector<nlohmann::json> Reports(const std::filesystem::path& data)
{
    // One JSON document per line, in the order written. A missing file gives an empty list, and a
    // malformed line makes parse throw, which fails the calling test.
    std::vector<nlohmann::json> lines;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Runs three games in a row and checks that each adds exactly two lines, one for the start and one
// for the end. The result depends on which event ended the run, not on the gun id: gun 0 names no
// gun, yet still reports "prize".
TEST_F(GameMainTest, EachWayARunEndsIsReportedOnceWithItsResult)
{
    const struct {
        const char* Name;
        bool Unlock;  // the prize was reached with a next gun (GameOverUnlockEvent)
        int GunId;
        const char* Outcome;
    } cases[] = {
        {"a bonus block or the prize without a next gun", false, 0, "completed"},
        {"the prize with a next gun", true, 3, "prize"},
        {"the prize naming no gun", true, 0, "prize"},
    };
    // Number of lines read in earlier passes. It goes 0, 2, 4, so lines[seen] is this run's start
    // and lines[seen + 1] its end.
    std::size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Send<Tallowgate::StartRunEvent>();
        if (c.Unlock) {
            Send<Tallowgate::GameOverUnlockEvent>({c.GunId});
        } else {
            Send<Tallowgate::GameOverEvent>();
        }
        Send<Tallowgate::GameOverEvent>();  // a late second ending adds no report
        // Taken before the claim, while the run's money is still the amount it ended with.
        const int reward = Tallowgate::Inventory::Instance().TmpMoney();
        Send<Tallowgate::NextLevelEvent>();
        world.Tick(k_Dt);
        const auto lines = Reports(data);
        ASSERT_EQ(lines.size(), seen + 2);
        const nlohmann::json& started = lines[seen];
        const nlohmann::json& completed = lines[seen + 1];
        EXPECT_EQ(started["event"], "level_started");
        EXPECT_EQ(started["result"], "started");
        EXPECT_EQ(completed["event"], "level_completed");
        EXPECT_EQ(completed["level"], started["level"]) << "the level that was started is the one completed";
        EXPECT_EQ(completed["result"], c.Outcome);
        EXPECT_EQ(completed["reward"], reward) << "the reward the run ended with";
        // lines[seen - 1] is the previous run's completed line; in the second pass lines[2] must
        // hold one level more than lines[1]. The first pass has nothing to compare with.
        if (seen > 0) {
            EXPECT_EQ(started["level"], lines[seen - 1]["level"].get<int>() + 1) << "the next run is the next level";
        }
        seen = lines.size();
    }
}

// The shipped game itself, from the SDK's ready call round the loop: workshop, run, result,
// workshop again.
class GameLoopTest : public ::testing::Test {
protected:
    // The folder is set before the game exists, so save data and analytics start out empty in it.
    // A failed ASSERT here skips the test body and prints why the startup stopped.
    void SetUp() override
    {
        world.World().Services().Get<engine::DataFolder>().SetPath(data);
        (void)engine::Instantiate(world.World(), "GameMain");
        world.Tick();  // the SDK reports ready on this frame
        ASSERT_EQ(Game().CurrentState(), States::GunBuild) << Game().StartupFailure();
    }
    void TearDown() override { std::filesystem::remove_all(data); }

    // Looks the game up anew at each call and needs one to exist, which SetUp has ensured. The
    // helpers below likewise ask the managers each time instead of keeping pointers across a
    // change of sets.
    static GameMain& Game() { return *GameMain::Existing(); }
    static Tallowgate::UIManager& Ui() { return Tallowgate::UIManager::Instance(); }
    static Tallowgate::PlayerSaveData& Record() { return Tallowgate::SaveManager::Instance()->GetPlayerSaveData(); }
    static Tallowgate::UIGunBuild& Workshop() { return *Ui().GetView<Tallowgate::UIGunBuild>(); }
    static Tallowgate::UIGameOver& Result() { return *Ui().GetView<Tallowgate::UIGameOver>(); }
    // Null when there is no loader or it holds no gun, so a test can assert on the result before
    // using it.
    static Tallowgate::PlayerGun* TurntableGun()
    {
        const Tallowgate::GunLoadController* loader = Tallowgate::GunLoadController::Instance();
        return loader ? loader->CurrentGun() : nullptr;
    }
    // The workshop as the player finds it: its screen current with the level, the money
    // panel, and a gun standing on the turntable.
    void ExpectWorkshop(int level)
    {
        // An ASSERT that fails in this helper ends the helper alone; the calling test goes on.
        EXPECT_EQ(Game().CurrentState(), States::GunBuild);
        EXPECT_EQ(Ui().CurrentView(), &Workshop());
        EXPECT_TRUE(Workshop().IsShown());
        ASSERT_NE(Workshop().LevelText(), nullptr);
        EXPECT_EQ(Workshop().LevelText()->GetText(), "Level " + std::to_string(level));
        EXPECT_TRUE(Ui().GetView<Tallowgate::UIMoneyPanel>()->IsShown());
        ASSERT_NE(TurntableGun(), nullptr);
        // The gun hangs under the loader's own object, which is what makes it stand on the
        // turntable rather than be carried by a runner.
        EXPECT_EQ(TurntableGun()->GetObject().Parent(), &Tallowgate::GunLoadController::Instance()->GetObject());
    }

    // Made while the fixture is constructed, so the path is ready when SetUp hands it to the
    // DataFolder service.
    std::string data = support::MakeTempDir("tg-loop-");
    engine::LogCapture log;
    support::GameTestWorld world;
};

// Follows one whole round by clicking the real buttons. The gun is the thread: the same object
// must pass from turntable to runner, and the next visit must get a different one.
TEST_F(GameLoopTest, StartTakesTheTurntableGunIntoTheRunAndClaimComesBackToTheNextLevel)
{
    ExpectWorkshop(1);
    // Kept as an id, not a pointer, because the comparison at the end comes after that gun's run
    // is over.
    const engine::ObjectId workshopGun = TurntableGun()->GetObject().Id();

    Workshop().StartButton()->ClickAction();
    EXPECT_EQ(Game().CurrentState(), States::SetUpRunner);
    ASSERT_NE(Tallowgate::PlayerController::Instance(), nullptr);
    ASSERT_NE(Tallowgate::PlayerController::Instance()->MainGun(), nullptr);
    EXPECT_EQ(Tallowgate::PlayerController::Instance()->MainGun()->GetObject().Id(), workshopGun)
        << "the runner carries the gun that stood on the turntable";
    EXPECT_FALSE(Workshop().IsShown());
    EXPECT_FALSE(Ui().GetView<Tallowgate::UIMoneyPanel>()->IsShown());
    // The workshop set is destroyed at the end of this frame, so a gun still parented to it would
    // go too.
    world.Tick();
    EXPECT_NE(Tallowgate::PlayerController::Instance()->MainGun(), nullptr) << "the gun outlives the workshop set";

    Tallowgate::EventManager::Instance().Broadcast(Tallowgate::GameOverEvent{});
    world.TickSeconds(2.0f);  // the result screen's entrance
    Result().ClaimButton()->ClickAction();
    world.Tick();
    EXPECT_EQ(Tallowgate::Inventory::Instance().Balance(), 527) << "the first level pays 527";
    ExpectWorkshop(2);
    EXPECT_NE(TurntableGun()->GetObject().Id(), workshopGun) << "each visit builds its own gun";
    // The capture is a member declared before the world, so this covers the startup as well as the
    // whole round.
    EXPECT_FALSE(log.Contains("[error]")) << "no manager the loop needs is missing";
}

// Pins the order at the end of a run: fix the reward, report it, advance the level, show the
// result. Setting the level to 5 makes the order visible, since the report must say 5 while the
// record already says 6.
TEST_F(GameLoopTest, GameOverFixesTheRewardReportsItShowsTheResultThenAdvances)
{
    Workshop().StartButton()->ClickAction();
    world.Tick();
    Record().GameLevel = 5;  // past the first level, whose reward is fixed
    Tallowgate::Inventory::Instance().AddTmpMoney(40);
    // Read back instead of assuming 40, so the check holds whatever the run had already earned.
    const int reward = Tallowgate::Inventory::Instance().TmpMoney();
    // Cleared just before the ending, so the positions compared below belong to it and not to the
    // start of the run.
    log.Clear();

    Tallowgate::EventManager::Instance().Broadcast(Tallowgate::GameOverEvent{});
    const auto lines = log.Lines();
    const auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_LT(at("Harborlight: level_completed 5"), at("GameMain: state GameOver")) << "reported before the state changes";
    EXPECT_EQ(Game().CurrentState(), States::GameOver);
    EXPECT_EQ(Ui().CurrentView(), &Result());
    EXPECT_FALSE(Tallowgate::PlayerController::Instance()->IsMoving());
    EXPECT_EQ(Record().GameLevel, 6) << "the counters advanced after the report";
    const nlohmann::json completed = Reports(data).back();
    EXPECT_EQ(completed["level"], 5) << "the report carries the level before the advance";
    EXPECT_EQ(completed["reward"], reward);
    EXPECT_EQ(Result().MoneyText()->GetText(), std::to_string(reward)) << "the screen shows what was reported";

    Tallowgate::Inventory::Instance().AddTmpMoney(99);  // a coin landing after the end
    world.TickSeconds(2.0f);
    Result().ClaimButton()->ClickAction();
    // The 99 added after the ending are missing from the balance: the amount was settled at game
    // over, not at the claim.
    EXPECT_EQ(Tallowgate::Inventory::Instance().Balance(), reward) << "the claim pays what the screen showed";
}

// Gun 2 is in the table and gets the unlock screen, which holds the run in SetUpRunner until its
// claim. The ids 99, 0 and -1 name no gun, so those runs go to GameOver within the broadcast. From
// there all four cases take the same way back to the workshop.
TEST_F(GameLoopTest, ThePrizeShowsTheUnlockScreenWhoseClaimLeadsToTheResultAndBackToTheWorkshop)
{
    const struct {
        int GunId;
        bool Screen;  // a gun of the table: the unlock screen waits for its claim
    } cases[] = {{2, true}, {99, false}, {0, false}, {-1, false}};
    auto& unlock = *Ui().GetView<Tallowgate::UIUnlockWeapon>();
    auto& guns = Tallowgate::SaveManager::Instance()->GetGunBuildSaveData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.GunId);
        Workshop().StartButton()->ClickAction();
        world.Tick();
        Tallowgate::EventManager::Instance().Broadcast(Tallowgate::GameOverUnlockEvent{c.GunId});
        EXPECT_EQ(unlock.IsShown(), c.Screen);
        if (c.Screen) {
            EXPECT_EQ(Game().CurrentState(), States::SetUpRunner) << "the run waits for the claim";
            EXPECT_FALSE(guns.GetGunSaveData(c.GunId).Unlocked) << "recorded at the claim, not before";
            // Gives the unlock screen time before its claim is clicked, as the result screen gets
            // below.
            world.TickSeconds(1.5f);
            unlock.ClaimButton()->ClickAction();
            EXPECT_TRUE(guns.GetGunSaveData(c.GunId).Unlocked);
            EXPECT_EQ(Reports(data).back()["result"], "prize");
        }
        EXPECT_EQ(Game().CurrentState(), States::GameOver) << "the run is never left waiting";
        EXPECT_EQ(Ui().CurrentView(), &Result());
        world.TickSeconds(2.0f);
        EXPECT_FALSE(unlock.IsShown());
        Result().ClaimButton()->ClickAction();
        world.Tick();
        EXPECT_EQ(Game().CurrentState(), States::GunBuild);
        EXPECT_EQ(Ui().CurrentView(), &Workshop());
    }
    // Four runs were finished and each raised the level by one: 1 + 4 = 5, with or without an
    // unlock.
    EXPECT_EQ(Record().GameLevel, 5);
    // The pass with gun 2 is the one that unlocks; the three unknown ids add nothing to the count.
    EXPECT_EQ(guns.GetUnlockGunCount(), 2);
    EXPECT_TRUE(Workshop().WeaponsButton()->GetObject().ActiveSelf()) << "two guns owned: the weapons button shows";
}

}  // namespace
