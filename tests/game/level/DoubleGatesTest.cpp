// Gate pairs: the runner takes one gate and the other goes with it; the pair's settings
// reach each gate; the pair moves off on the first hit of either gate.
#include "game/level/DoubleGates.h"

#include "tests/game/level/TrackTestWorld.h"

#include "engine/render/TextLabel.h"

#include <gtest/gtest.h>

namespace {

using level_test::Datas;
using level_test::TrackTestWorld;
using Tallowgate::DoubleGates;
using Tallowgate::Gate;

// Runs pairs of gates on a test track and checks that the two behave as one object. Stored pairs
// ending in _0 go to the left gate and those ending in _1 to the right one, while keys without a
// suffix belong to the pair itself. The gates point at each other, so passing one applies its
// change and removes both. Movement belongs to the pair: a bullet on either gate starts it, and
// both gates are carried along.
constexpr float k_PairZ = 4.0f;
constexpr float k_GateOffset = 1.2f;  // the template's gates stand at x -1.2 and +1.2

// Left: damage +5; right: fire rate -2.
const auto k_PairDatas = Datas({{"Type_0", "Damage"}, {"Value_0", "5"}, {"Type_1", "FireRate"}, {"Value_1", "-2"}});

TEST(DoubleGatesTest, PassingOneGateRemovesBothAndGivesOnlyItsOwnChange)
{
    struct Case {
        const char* where;
        float pairX;  // the runner passes at x = 0
        float damage, fireRate;
    };
    constexpr float D = TrackTestWorld::k_GunDamage, F = TrackTestWorld::k_GunFireRate;
    // The pair is shifted rather than the runner: at pair x 1.2 the left gate stands at 1.2 - 1.2
    // = 0, in the runner's path, and the right one at 2.4.
    const Case cases[] = {
        {"through the left gate", k_GateOffset, D + 5.0f, F},
        {"through the right gate", -k_GateOffset, D, F - 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TrackTestWorld track;
        track.Place<DoubleGates>("DoubleGates", {c.pairX, 0, k_PairZ}, k_PairDatas);
        track.PutRunner(0.0f, k_PairZ);
        track.Tick(2);
        EXPECT_FLOAT_EQ(track.Gun().Damage(), c.damage);
        EXPECT_FLOAT_EQ(track.Gun().FireRate(), c.fireRate);
        // The gate that was not touched has to go too, or the runner could still collect its
        // change.
        EXPECT_TRUE(track.World().FindObjectsOfType<Gate>().empty()) << "both gates are gone";
    }
}

// Which gate wins is left open; the test asks only that one change is given and the other is not.
TEST(DoubleGatesTest, TouchingBothInOneStepTakesOnlyOne)
{
    TrackTestWorld track;
    track.Place<DoubleGates>("DoubleGates", {0, 0, k_PairZ}, k_PairDatas);
    track.PutRunner(0.0f, k_PairZ);  // the runner is wider than the gap between the gates
    track.Tick(2);
    const bool tookDamage = track.Gun().Damage() != TrackTestWorld::k_GunDamage;
    const bool tookFireRate = track.Gun().FireRate() != TrackTestWorld::k_GunFireRate;
    // Comparing the two flags for inequality fails when both changes were given and also when
    // neither was.
    EXPECT_NE(tookDamage, tookFireRate) << "exactly one of the two";
    EXPECT_TRUE(track.World().FindObjectsOfType<Gate>().empty());
}

TEST(DoubleGatesTest, EachGateShowsItsOwnStoredValue)
{
    TrackTestWorld track;
    auto& pair = track.Place<DoubleGates>("DoubleGates", {0, 0, k_PairZ}, k_PairDatas);
    const std::vector<Gate*> gates = pair.Gates();
    // Stops the test here if a gate is missing, since the lines below index both entries.
    ASSERT_EQ(gates.size(), 2u);
    EXPECT_EQ(gates[0]->GetObject().Find("Value")->GetComponent<engine::TextLabel>()->GetText(), "+5");
    EXPECT_EQ(gates[1]->GetObject().Find("Title")->GetComponent<engine::TextLabel>()->GetText(), "Fire Rate");
    EXPECT_EQ(gates[1]->GetObject().Find("Value")->GetComponent<engine::TextLabel>()->GetText(), "-2");
    EXPECT_EQ(gates[0]->ConnectingGate(), gates[1]);
    EXPECT_EQ(gates[1]->ConnectingGate(), gates[0]);
    const auto written = pair.GetStoredDatas();
    ASSERT_EQ(written.size(), 16u) << "the pair's 4 keys, then 6 for each gate";
    // Entries 0 to 3 are the pair's own, 4 to 9 the left gate's and 10 to 15 the right gate's, so
    // 4 and 15 are the two ends of the gates' part.
    EXPECT_EQ(written[4].Key, "XMove_0");
    EXPECT_EQ(written[15].Key, "Value_1");
    EXPECT_EQ(written[15].Value, "-2");
}

TEST(DoubleGatesTest, APairMovesOffOnTheFirstHitOfEitherGate)
{
    for (const float hitX : {-k_GateOffset, k_GateOffset}) {
        SCOPED_TRACE(hitX < 0 ? "left gate hit" : "right gate hit");
        TrackTestWorld track;
        // ZMove has no index, so it is the pair's own setting; neither gate is told to move by
        // itself.
        auto& pair = track.Place<DoubleGates>("DoubleGates", {0, 0, k_PairZ}, Datas({{"ZMove", "True"}}));
        track.TickSeconds(0.5f);
        EXPECT_FLOAT_EQ(pair.GetTransform().Position().z, k_PairZ) << "waits for a bullet";
        track.Fire(hitX, k_PairZ - 1.0f);
        track.TickSeconds(0.5f);
        // More than 1 unit within half a second, which also includes the bullet's flight to the
        // gate.
        EXPECT_GT(pair.GetTransform().Position().z, k_PairZ + 1.0f);
        for (const Gate* gate : pair.Gates()) {
            // Equal z means that a gate keeps its place in the pair; one that also moved by itself
            // would run ahead.
            EXPECT_FLOAT_EQ(gate->GetTransform().Position().z, pair.GetTransform().Position().z) << "both go along";
        }
    }
}

}  // namespace
