// The level-test harness, headless: the fixture level is built without an error line, and a
// script steering through the pointer takes the runner down the track, past or into the posts.
#include "game/level/LevelRun.h"

#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameSession.h"
#include "game/level/RunnerLevelManager.h"

#include "engine/core/Log.h"
#include "tests/game/level/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tallowgate::LevelRun;

constexpr float k_Dt = 1.0f / 60.0f;
// The fixture track is 30 long with 5 more after its end; the runner runs 5 a second.
constexpr int k_OneRunFrames = 7 * 60 + 30;

struct Played {
    std::vector<LevelRun::Lap> laps;
    std::vector<std::string> errors;
    int restarts = 0;
};

// Plays `frames` frames; at frame `unlockAt` (when given) the prize is reached with a next gun.
Played Play(std::vector<LevelRun::SteerPoint> script, int frames, int unlockAt = -1)
{
    level_test::RegisterFixtureTypes();
    level_test::FixtureContent content(Tallowgate::GameSession::DefaultAssetsFolder());
    engine::LogCapture log;
    Played played;
    {
        Tallowgate::GameSession session({content.Root(), content.Saves(), 1, "LevelTest", false});
        EXPECT_TRUE(session.Boot());
        LevelRun* run = LevelRun::Attach(session.World(), 1, std::move(script));
        EXPECT_NE(run, nullptr);
        if (!run) {
            return played;
        }
        for (int i = 0; i < frames; ++i) {
            if (i == unlockAt) {
                Tallowgate::EventManager::Instance().Broadcast(Tallowgate::GameOverUnlockEvent{2});
            }
            session.Frame(k_Dt);
        }
        played.laps = run->Laps();
        const auto harness = session.World().FindObjectsOfType<Tallowgate::RunnerLevelManager>();
        played.restarts = harness.empty() ? -1 : harness.front()->Restarts();
    }
    played.errors = log.Errors();
    return played;
}

TEST(LevelRun, ARunDownTheMiddleReachesTheEndPassingEveryPostWithoutAnErrorLine)
{
    const Played played = Play({{0.0f, 0.0f}}, k_OneRunFrames);
    EXPECT_TRUE(played.errors.empty()) << played.errors.front();
    ASSERT_GE(played.laps.size(), 1u);
    const LevelRun::Lap& lap = played.laps.front();
    EXPECT_TRUE(lap.ReachedEnd) << LevelRun::Describe(lap, 1);
    EXPECT_EQ(lap.Passed, (std::vector<std::string>{"FixturePost", "FixturePost", "FixturePost"}));
    EXPECT_TRUE(lap.Hit.empty()) << LevelRun::Describe(lap, 1);
}

TEST(LevelRun, SteeringTheFingerToTheRightRunsIntoTheRightPostsOnly)
{
    // By z = 10 (two seconds in) the runner is over to x = 1.5 and stays there.
    const Played played = Play({{0.0f, 0.0f}, {1.0f, 1.5f}}, k_OneRunFrames);
    ASSERT_GE(played.laps.size(), 1u);
    const LevelRun::Lap& lap = played.laps.front();
    EXPECT_EQ(lap.Hit, (std::vector<std::string>{"FixturePost", "FixturePost"})) << LevelRun::Describe(lap, 1);
    EXPECT_EQ(lap.Passed.size(), 3u);
}

TEST(LevelRun, OffTheFarEndTheHarnessBuildsTheLevelAgainAndTheNextRunStartsAtOnce)
{
    const Played played = Play({{0.0f, 0.0f}}, k_OneRunFrames + 3 * 60);
    EXPECT_TRUE(played.errors.empty()) << played.errors.front();
    EXPECT_EQ(played.restarts, 1);
    ASSERT_EQ(played.laps.size(), 2u);
    EXPECT_GT(played.laps.back().FarthestZ, 10.0f) << "the second run is under way";
    EXPECT_LT(played.laps.back().FarthestZ, 30.0f);
}

TEST(LevelRun, ThePrizesUnlockEndsTheRunAndTheHarnessStartsTheLevelAgain)
{
    // Two seconds in (z 10), the prize is reached: the harness has no unlock screen.
    const Played played = Play({{0.0f, 0.0f}}, 3 * 60, 2 * 60);
    EXPECT_TRUE(played.errors.empty()) << played.errors.front();
    EXPECT_EQ(played.restarts, 1);
    ASSERT_EQ(played.laps.size(), 2u);
    EXPECT_NEAR(played.laps.front().FarthestZ, 10.0f, 0.5f) << "the first run ended where the prize was reached";
    EXPECT_GT(played.laps.back().FarthestZ, 2.0f) << "the second run is under way";
}

}  // namespace
