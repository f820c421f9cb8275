#include "game/core/GameMain.h"

#include "engine/core/Log.h"
#include "engine/core/Application.h"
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
        engine::HarborlightSdk::Instance().Reset();
        data = support::MakeTempDir("tg-gamemain-");
        engine::Application::SetPersistentDataPath(data);
        engine::HarborlightSdk::Instance().SetDataFolder(data);
        HookRecorder::Journal().clear();
        world.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/content"));
        game = &engine::Instantiate(world, "FlowGameMain").GetComponent<GameMain>()->GetObject();
        world.Tick(k_Dt);  // the SDK reports ready on this frame
    }
    void TearDown() override
    {
        engine::HarborlightSdk::Instance().Reset();
        engine::HarborlightSdk::Instance().SetDataFolder({});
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

}  // namespace
