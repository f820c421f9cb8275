#include "game/core/GameMain.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HarborlightSdk.h"
#include "engine/scene/Instantiate.h"
#include "game/core/GameTypes.h"
#include "support/HookRecorder.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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
        world.Services().Get<engine::DataFolder>().SetPath(data);
        HookRecorder::Journal().clear();
        world.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/content"));
        Start("FlowGameMain");
    }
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
    int Count(const std::string& entry) const
    {
        const auto& j = HookRecorder::Journal();
        return static_cast<int>(std::count(j.begin(), j.end(), entry));
    }
    template <typename E>
    void Send(E e = {})
    {
        EventManager::Instance().Broadcast(e);
    }

    std::string data;
    engine::LogCapture log;  // made before the world so it sees the whole walk
    engine::World world;
    engine::SceneObject* game = nullptr;
};

TEST_F(GameMainTest, ReadyWalksInitLoadingGunBuildBuildingEachSetOnce)
{
    EXPECT_EQ(Main().CurrentState(), States::GunBuild);
    EXPECT_EQ(Count("Preloaded.Awake"), 1);
    EXPECT_EQ(Count("Workshop.Awake"), 1);
    EXPECT_EQ(Count("RunnerA.Awake"), 0);
    const auto lines = log.Lines();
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
    EXPECT_EQ(Count("RunnerA.Awake") + Count("RunnerB.Awake"), 2);
    world.Tick(k_Dt);
    EXPECT_EQ(Count("Workshop.OnDestroy"), 1) << "the workshop set goes at the end of the frame the run starts";
    EXPECT_EQ(Main().RunnerManagers().size(), 2u);

    Send<Tallowgate::GameOverEvent>();
    EXPECT_EQ(Main().CurrentState(), States::GameOver);
    Send<Tallowgate::NextLevelEvent>();
    world.Tick(k_Dt);
    EXPECT_EQ(Main().CurrentState(), States::GunBuild);
    EXPECT_EQ(Count("RunnerA.OnDestroy") + Count("RunnerB.OnDestroy"), 2);
    EXPECT_EQ(Count("Workshop.Awake"), 2) << "a new workshop set";
    EXPECT_EQ(Count("Preloaded.OnDestroy"), 0) << "the preloaded set lives on";
}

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.GunId);
        Send<Tallowgate::StartRunEvent>();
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
        HookRecorder::Journal().clear();
        Start(c.Template);
        EXPECT_EQ(Main().StartupFailure().rfind(c.Expected, 0), 0u) << Main().StartupFailure();
        EXPECT_EQ(Main().CurrentState(), States::Init);
        EXPECT_EQ(Count("Workshop.Awake"), 0) << "the workshop never opens";
        world.Tick(k_Dt);
        EXPECT_EQ(Main().CurrentState(), States::Init) << "it stays stopped";
    }
}

}  // namespace
