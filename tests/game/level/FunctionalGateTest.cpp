// Bullet-mode gates: locked until enough hits, the icon filling towards the progress, the
// mode given on passing an unlocked gate, and hit counts of 0 or less.
#include "game/level/FunctionalGate.h"

#include "tests/game/level/TrackTestWorld.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using level_test::Datas;
using level_test::TrackTestWorld;
using Tallowgate::FunctionalGate;

// Shoots at gates that must take a number of hits before they hand the runner a bullet mode. The
// stored Value is the number of hits needed; hits raise the progress at once, while the icon's
// fill follows over several frames. For that reason the tests let frames pass before they compare
// the fill with the progress. Once enough hits are in, the gate is available and passing it
// switches on the mode named by its Type. A reset takes back the hits and the lock but leaves the
// icon as it was.
constexpr float k_GateZ = 4.0f;

// Reads the fill the icon shows at this moment, which can lag behind the gate's Progress() while
// it eases.
float IconFill(const FunctionalGate& gate)
{
    return gate.GetObject().Find("Icon")->GetComponent<engine::SpriteRenderer>()->FillAmount();
}

// Fires one bullet at a time from 1 unit in front of the gate and lets it land before the next, so
// on return the hits are counted and the icon has settled.
void HitTimes(TrackTestWorld& track, int hits)
{
    for (int i = 0; i < hits; ++i) {
        track.Fire(0.0f, k_GateZ - 1.0f);
        track.Tick(20);  // the hit, and the icon's easing towards it
    }
}

// Each case needs 5 hits, so 4 leave the gate locked, 5 open it, and 7 must give the same result
// as 5.
TEST(FunctionalGateTest, TheIconFillsWithEachHitAndOnlyAnUnlockedGateGivesItsMode)
{
    struct Case {
        const char* type;
        int hits;
        bool gives;
    };
    const Case cases[] = {
        {"Split", 4, false}, {"Split", 5, true}, {"Penetration", 5, true}, {"Incendiary", 4, false},
        {"Incendiary", 7, true},  // hits past the unlock change nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " after " + std::to_string(c.hits) + " hits");
        TrackTestWorld track;
        auto& gate = track.Place<FunctionalGate>("FunctionalGate", {0, 0, k_GateZ},
                                                 Datas({{"Type", c.type}, {"Value", "5"}}));
        EXPECT_EQ(gate.GetObject().Find("Title")->GetComponent<engine::TextLabel>()->GetText(), c.type);
        EXPECT_EQ(gate.GetObject().Find("Icon")->GetComponent<engine::SpriteRenderer>()->SpriteName(),
                  std::string("icons/") + c.type);
        for (int hit = 1; hit <= c.hits; ++hit) {
            HitTimes(track, 1);
            // The 5 is the stored Value from above: hit 4 gives 4 / 5 = 0.8, while hits 6 and 7
            // are capped at 5 and stay at 1.
            const float progress = std::min(hit, 5) / 5.0f;
            EXPECT_FLOAT_EQ(gate.Progress(), progress) << "hit " << hit;
            EXPECT_NEAR(IconFill(gate), progress, 0.002f) << "the icon has caught up";
        }
        // The count itself stops at the number needed; it is not just the progress that is capped.
        EXPECT_EQ(gate.Hits(), std::min(c.hits, 5));

        // Passing can destroy the gate, so from here on it is reached through the handle, which
        // gives null once the gate is gone, and no longer through the reference.
        const engine::Ref<FunctionalGate> handle(gate);
        track.PutRunner(0.0f, k_GateZ);
        track.Tick(2);
        const auto& config = track.Runner().GetBulletConfig();
        const bool given = config.IsSplit || config.IsPenetration || config.IsIncendiary;
        EXPECT_EQ(given, c.gives);
        // A gate that gives its mode is used up and gone by now; a locked one stands, unused.
        const FunctionalGate* standing = handle.Get();
        EXPECT_EQ(standing == nullptr || standing->IsApplied(), c.gives);
        if (c.gives) {
            // Compared as strings because Type is a C string, and == on two of those would compare
            // addresses. The three checks together also make sure that no second mode was switched
            // on.
            EXPECT_EQ(config.IsSplit, std::string(c.type) == "Split");
            EXPECT_EQ(config.IsPenetration, std::string(c.type) == "Penetration");
            EXPECT_EQ(config.IsIncendiary, std::string(c.type) == "Incendiary");
        }
    }
}

// Two hits are needed and one is fired, so the fill has to settle at 1 / 2 = 0.5.
TEST(FunctionalGateTest, TheFillEasesTowardsTheProgressRatherThanJumping)
{
    TrackTestWorld track;
    auto& gate = track.Place<FunctionalGate>("FunctionalGate", {0, 0, k_GateZ}, Datas({{"Value", "2"}}));
    track.Fire(0.0f, k_GateZ - 0.5f);
    float previous = IconFill(gate);
    int rising = 0;
    for (int frame = 0; frame < 20; ++frame) {
        track.Tick();
        // Checked on each frame, so a fill that overshoots and swings back would fail even if it
        // ended at 0.5.
        EXPECT_LE(IconFill(gate), 0.5f + 1e-6f);
        rising += IconFill(gate) > previous ? 1 : 0;
        previous = IconFill(gate);
    }
    EXPECT_GE(rising, 3) << "several frames of filling, not one jump";
    EXPECT_NEAR(IconFill(gate), 0.5f, 0.002f);
}

// Needing 0 or -3 hits works like needing 1: the gate starts empty and locked, and the first hit
// fills and opens it. The second hit from HitTimes must not push the progress past 1.
TEST(FunctionalGateTest, AGateNeedingNoHitsIsEmptyUntilTheFirstHitThenFullAndOpen)
{
    for (const char* needed : {"0", "-3", "1"}) {
        SCOPED_TRACE(std::string("needs ") + needed);
        TrackTestWorld track;
        auto& gate = track.Place<FunctionalGate>("FunctionalGate", {0, 0, k_GateZ}, Datas({{"Value", needed}}));
        track.Tick(10);
        EXPECT_EQ(gate.Progress(), 0.0f);
        EXPECT_EQ(IconFill(gate), 0.0f);
        EXPECT_FALSE(gate.IsAvailable());
        HitTimes(track, 2);
        EXPECT_EQ(gate.Progress(), 1.0f) << "clamped, never a division by zero";
        EXPECT_NEAR(IconFill(gate), 1.0f, 0.002f);
        EXPECT_TRUE(gate.IsAvailable());
    }
}

TEST(FunctionalGateTest, HitsAfterTheUnlockStillStopRegularBullets)
{
    TrackTestWorld track;
    auto& gate = track.Place<FunctionalGate>("FunctionalGate", {0, 0, k_GateZ}, Datas({{"Value", "1"}}));
    HitTimes(track, 1);
    ASSERT_TRUE(gate.IsAvailable());
    Tallowgate::Bullet& regular = track.Fire(0.0f, k_GateZ - 1.0f);
    // Fired 0.2 to the side of the regular bullet, with the last argument making it penetrate.
    // Both meet the same open gate, so only that flag decides which one flies on.
    Tallowgate::Bullet& piercing = track.Fire(0.2f, k_GateZ - 1.0f, 1.0f, true);
    track.Tick(10);
    EXPECT_FALSE(regular.IsActive());
    EXPECT_TRUE(piercing.IsActive());
    // Neither of the two later bullets is counted, since the single hit needed was already in.
    EXPECT_EQ(gate.Hits(), 1);
}

TEST(FunctionalGateTest, ResetLocksTheGateAgainButKeepsTheIconsFill)
{
    TrackTestWorld track;
    auto& gate = track.Place<FunctionalGate>("FunctionalGate", {0, 0, k_GateZ}, Datas({{"Value", "2"}}));
    HitTimes(track, 2);
    ASSERT_TRUE(gate.IsAvailable());
    gate.ResetSpawnable();
    // Gives the icon time to ease down, so the full fill checked below is one that stays and not
    // one caught before it moved.
    track.Tick(10);
    EXPECT_FALSE(gate.IsAvailable());
    EXPECT_EQ(gate.Hits(), 0);
    EXPECT_NEAR(IconFill(gate), 1.0f, 0.002f);
    track.PutRunner(0.0f, k_GateZ);
    track.Tick(2);
    EXPECT_FALSE(track.Runner().GetBulletConfig().IsSplit) << "locked again: passing gives nothing";
}

}  // namespace
