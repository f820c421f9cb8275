// The finish line: the runner crossing it turns the camera to the bonus view and runs the
// loader's bonus-zone check once per run; the check goes with the loader that set it.
#include "game/level/FinishLine.h"

#include "game/level/BonusZoneCheck.h"
#include "tests/game/level/TrackTestWorld.h"

#include <gtest/gtest.h>

namespace {

using level_test::TrackTestWorld;
using Tallowgate::BonusZoneCheck;
using Tallowgate::FinishLine;

constexpr float k_LineZ = 6.0f;

TEST(FinishLineTest, CrossingRunsTheBonusZoneCheckOncePerRun)
{
    TrackTestWorld track;
    auto& line = track.Place<FinishLine>("FinishLine", {0, 0, k_LineZ});
    engine::SceneObject& loader = track.World().CreateObject("LevelLoader");  // stands in for the loader
    auto& owner = loader.AddComponent<engine::Component>();
    int checks = 0;
    track.World().Services().Get<BonusZoneCheck>().Set(owner, [&checks] { ++checks; });

    const struct {
        float z;
        int checks;
        const char* what;
    } walk[] = {
        {k_LineZ - 3.0f, 0, "before the line"},
        {k_LineZ, 1, "on the line"},
        {k_LineZ - 3.0f, 1, "thrown back"},
        {k_LineZ, 1, "crossing again"},
    };
    for (const auto& step : walk) {
        track.PutRunner(0.0f, step.z);
        track.Tick(2);
        EXPECT_EQ(checks, step.checks) << step.what;
    }
    EXPECT_TRUE(line.IsCrossed());

    line.ResetSpawnable();  // the next run
    track.PutRunner(0.0f, k_LineZ - 3.0f);
    track.Tick(2);
    track.PutRunner(0.0f, k_LineZ);
    track.Tick(2);
    EXPECT_EQ(checks, 2);
}

TEST(FinishLineTest, ACheckWhoseOwnerIsGoneIsNotRunAndTheCrossingSaysSo)
{
    TrackTestWorld track;
    track.Place<FinishLine>("FinishLine", {0, 0, k_LineZ});
    engine::SceneObject& loader = track.World().CreateObject("LevelLoader");
    int checks = 0;
    track.World().Services().Get<BonusZoneCheck>().Set(loader.AddComponent<engine::Component>(), [&checks] { ++checks; });
    track.World().Destroy(loader);
    track.Tick();

    engine::LogCapture log;
    track.PutRunner(0.0f, k_LineZ);
    track.Tick(2);
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(log.Contains("no level loader")) << "the crossing names what was missing";
}

}  // namespace
