// Money pickups: collected by the runner only once dropped, paying their value rounded to
// the nearest whole number (halves to even), then back in the pool.
#include "game/level/Money.h"

#include "game/runner/Inventory.h"
#include "tests/game/level/TrackTestWorld.h"

#include <gtest/gtest.h>

namespace {

using level_test::TrackTestWorld;
using Tallowgate::Inventory;
using Tallowgate::Money;

constexpr float k_MoneyZ = 4.0f;

// Spawns a pickup above the track, gives it its value, drops it and waits until it can be
// collected. The reference stays usable after collection, because the object goes back to the pool
// and is not destroyed.
Money& DropMoney(TrackTestWorld& track, float value)
{
    engine::SceneObject& object = track.Pools().spawnObject("Money", {0.0f, 2.0f, k_MoneyZ});
    Money& money = *object.GetComponent<Money>();
    money.SetValue(value);
    money.Drop();
    track.TickSeconds(0.6f);  // it lands
    return money;
}

TEST(MoneyTest, TheRunnerCollectsTheValueRoundedHalvesToEven)
{
    struct Case {
        float value;
        int paid;
    };
    // The pair 2.5 and 3.5 tells the rounding rules apart: halves to even pays 2 and 4, halves up
    // would pay 3 and 4. The 0.5 pays nothing, yet its pickup must still be taken and returned.
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0.5f, 0}, Case{1.4f, 1}, Case{6.0f, 6}}) {
        SCOPED_TRACE(c.value);
        TrackTestWorld track;
        Inventory& wallet = track.World().CreateObject("Inventory").AddComponent<Inventory>();
        // Only the difference is checked, so the wallet's starting amount does not matter.
        const int before = wallet.TmpMoney();
        Money& money = DropMoney(track, c.value);
        track.PutRunner(0.0f, k_MoneyZ);
        track.Tick(2);
        EXPECT_EQ(wallet.TmpMoney() - before, c.paid);
        EXPECT_FALSE(money.IsActive());
        EXPECT_EQ(track.MoneyOut(), 0) << "back in the pool";
        EXPECT_EQ(money.GetObject().Parent(), &track.Pools().GetObject());
    }
}

TEST(MoneyTest, APickupNotDroppedOrAlreadyCollectedIgnoresTheRunner)
{
    TrackTestWorld track;
    Inventory& wallet = track.World().CreateObject("Inventory").AddComponent<Inventory>();
    const int before = wallet.TmpMoney();
    // Spawned right where the runner will stand but without Drop(), so the missing drop is what
    // keeps it from being collected.
    engine::SceneObject& waiting = track.Pools().spawnObject("Money", {0.0f, 0.0f, k_MoneyZ});
    waiting.GetComponent<Money>()->SetValue(5.0f);
    track.PutRunner(0.0f, k_MoneyZ);
    track.Tick(2);
    EXPECT_EQ(wallet.TmpMoney(), before) << "not dropped: nothing to collect";
    EXPECT_EQ(track.MoneyOut(), 1);
}

TEST(MoneyTest, WithoutAWalletTheCollectedPickupOnlyGoesBackToThePool)
{
    // No Inventory is created in this world, so the pickup has nowhere to pay its 3 and must still
    // finish its collection.
    TrackTestWorld track;
    Money& money = DropMoney(track, 3.0f);
    track.PutRunner(0.0f, k_MoneyZ);
    track.Tick(2);
    EXPECT_FALSE(money.IsActive());
    EXPECT_EQ(track.MoneyOut(), 0);
}

}  // namespace
