// The prize area: the next gun's preview on the platform (a default prize when the gun has no
// preview, nothing while the level is authored), and the runner reaching it ending the run
// once, with that gun's unlock or, with no next gun, plainly.
#include "game/level/LevelPrizeZone.h"

#include "tests/game/level/BonusTestWorld.h"

#include "game/core/Events.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"

#include "engine/platform/DataFolder.h"
#include "support/ContentFolder.h"
#include "support/EventCounter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using level_test::BonusTestWorld;
using Tallowgate::LevelPrizeZone;

constexpr float k_PrizeZ = 30.0f;
// The runner meets the prize's trigger this far before the marker.
constexpr float k_ArrivalBefore = 4.6f;

class PrizeWorld : public BonusTestWorld {
public:
    explicit PrizeWorld(int nextGunId)
    {
        World().Services().Get<engine::DataFolder>().SetPath(m_Saves.Root());
        engine::Instantiate(World(), "SaveManager");
        Tallowgate::SaveManager::Instance()->GetGunBuildSaveData().NextGunId = nextGunId;
    }

    LevelPrizeZone& Prize()
    {
        engine::SceneObject& object =
            engine::Instantiate(World(), "LevelPrizeMarker", {0.0f, 0.0f, k_PrizeZ}, glm::quat(1, 0, 0, 0));
        Tick();  // the prize is set up before the area's first frame
        return *object.GetComponent<LevelPrizeZone>();
    }

private:
    support::ContentFolder m_Saves;
};

TEST(LevelPrizeZoneTest, ThePlatformShowsTheNextGunOrTheDefaultPrizeAndReachingItEndsTheRunOnce)
{
    struct Case {
        int nextGunId;
        const char* shown;   // the prize's root
        int unlockedGunId;   // 0: a plain game over
    };
    const Case cases[] = {{2, "Uzi_Preview", 2}, {8, "Railgun_Preview", 8}, {99, "DefaultPrize", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("next gun " + std::to_string(c.nextGunId));
        PrizeWorld track(c.nextGunId);
        support::EventCounter<Tallowgate::GameOverEvent> gameOvers;
        support::EventCounter<Tallowgate::GameOverUnlockEvent> unlocks;
        LevelPrizeZone& zone = track.Prize();
        ASSERT_NE(zone.Prize(), nullptr);
        EXPECT_EQ(zone.Prize()->Name(), c.shown);
        EXPECT_EQ(zone.Prize()->Parent(), zone.GetObject().Find("Platform")->Find("PrizePos"));
        EXPECT_EQ(zone.Prize()->GetTransform().LocalPosition(), glm::vec3(0.0f));

        // Reached, left and reached again: the run ends once.
        for (int arrival = 0; arrival < 2; ++arrival) {
            track.PutRunner(0.0f, k_PrizeZ - k_ArrivalBefore);
            track.Tick(2);
            track.PutRunner(0.0f, k_PrizeZ - 10.0f);
            track.Tick(2);
        }
        EXPECT_TRUE(zone.PlayerArrived());
        if (c.unlockedGunId > 0) {
            EXPECT_EQ(unlocks.Count(), 1);
            ASSERT_TRUE(unlocks.Last());
            EXPECT_EQ(unlocks.Last()->UnlockGunId, c.unlockedGunId);
            EXPECT_EQ(gameOvers.Count(), 0);
        } else {
            EXPECT_EQ(unlocks.Count(), 0);
            EXPECT_EQ(gameOvers.Count(), 1);
        }
    }
}

TEST(LevelPrizeZoneTest, WhileTheLevelIsAuthoredThePlatformStaysEmpty)
{
    PrizeWorld track(2);
    engine::InstantiateNode(track.World(),
                            {{"name", "LevelLoader"}, {"components", {{{"type", "LevelLoader"}, {"m_LevelEditMode", true}}}}},
                            &track.World().GetContent(), "test node");
    EXPECT_EQ(track.Prize().Prize(), nullptr);
}

TEST(LevelPrizeZoneTest, ShowingAnotherPrizeReplacesTheOneOnShow)
{
    PrizeWorld track(2);
    LevelPrizeZone& zone = track.Prize();
    engine::SceneObject* first = zone.Prize();
    zone.SetUpPrize(3);
    track.Tick();
    ASSERT_NE(zone.Prize(), nullptr);
    EXPECT_EQ(zone.Prize()->Name(), "Revolver_Preview");
    EXPECT_EQ(zone.GetObject().Find("Platform")->Find("PrizePos")->Children().size(), 1u) << first;
}

}  // namespace
