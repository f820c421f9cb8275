// Stat gates on a track: the value each bullet adds, its label and tint, what passing gives,
// and the forward move that waits for the first hit.
#include "game/level/Gate.h"

#include "tests/game/level/TrackTestWorld.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using level_test::Datas;
using level_test::TrackTestWorld;
using Tallowgate::Gate;

// Follows a stat gate from its stored Type and Value through bullet hits to the moment the runner
// passes it. A hit raises the value by one, and the label and the panel's tint are updated with
// it. Passing adds the value reached by then to the gun stat named by the type and removes the
// gate, so the labels and colours are read before the runner is moved onto it. Other tests cover
// what becomes of the bullet, the material shared between panels, the movement that starts on a
// hit, and the stored data.
constexpr float k_GateZ = 4.0f;

// The child must exist and carry a TextLabel, because both results are dereferenced unchecked. The
// names used here are "Title" and "Value".
const engine::TextLabel& Label(const Gate& gate, const char* child)
{
    return *gate.GetObject().Find(child)->GetComponent<engine::TextLabel>();
}
const engine::MeshRenderer& Panel(const Gate& gate)
{
    return *gate.GetObject().Find("Panel")->GetComponent<engine::MeshRenderer>();
}

// Each case checks three stats, so a gate that changed a stat other than its own would fail too.
TEST(GateTest, EachHitAddsOneAndPassingGivesTheShownValue)
{
    struct Case {
        const char* type;
        const char* value;
        int hits;
        float bulletDamage;
        const char* title;
        const char* shown;
        // A value of +0 counts as a gain: -3 after three hits is already green, although passing
        // it changes nothing.
        bool gain;
        float damage, fireRate, range;  // the gun's stats after passing
    };
    constexpr float D = TrackTestWorld::k_GunDamage, F = TrackTestWorld::k_GunFireRate, R = TrackTestWorld::k_GunRange;
    // Worked through for the range gate: 4 plus two hits shows +6, and a third of that, 2, is
    // added to the range. Fire rate takes its value in full, so -4 after two hits costs 2.
    const Case cases[] = {
        {"Damage", "-3", 0, 1.0f, "Damage", "-3", false, 1.0f, F, R},  // damage never below 1
        {"Damage", "-3", 3, 1.0f, "Damage", "+0", true, D, F, R},
        {"Damage", "-3", 1, 50.0f, "Damage", "-2", false, 1.0f, F, R},  // a big bullet still adds 1
        {"Damage", "0", 0, 1.0f, "Damage", "+0", true, D, F, R},
        {"FireRate", "2.5", 0, 1.0f, "Fire Rate", "+2.5", true, D, F + 2.5f, R},
        {"FireRate", "-4", 2, 1.0f, "Fire Rate", "-2", false, D, F - 2.0f, R},
        {"Range", "4", 2, 1.0f, "Range", "+6", true, D, F, R + 2.0f},  // a range gate counts a third
        {"1", "1", 0, 1.0f, "Fire Rate", "+1", true, D, F + 1.0f, R},  // the type by its number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value + " after " + std::to_string(c.hits) + " hits");
        TrackTestWorld track;
        Gate& gate = track.Place<Gate>("Gate", {0, 0, k_GateZ}, Datas({{"Type", c.type}, {"Value", c.value}}));
        // The ticks let each bullet arrive before the next is fired, so the hits are counted one
        // by one.
        for (int i = 0; i < c.hits; ++i) {
            track.Fire(0.0f, k_GateZ - 1.0f, c.bulletDamage);
            track.Tick(10);
        }
        EXPECT_EQ(Label(gate, "Title").GetText(), c.title);
        EXPECT_EQ(Label(gate, "Value").GetText(), c.shown);
        EXPECT_EQ(Panel(gate).Color(), gate.GateColor());
        EXPECT_EQ(c.gain, gate.GateColor().g > gate.GateColor().r) << "green for a gain, red for a loss";

        // The gate may be destroyed during the next tick, so it is looked at through a handle that
        // turns null instead of through the reference.
        const engine::Ref<Gate> handle(gate);
        track.PutRunner(0.0f, k_GateZ);
        track.Tick();
        // Passing applies the gate and removes it at the end of that frame.
        EXPECT_TRUE(handle.Get() == nullptr || handle.Get()->IsApplied());
        EXPECT_FLOAT_EQ(track.Gun().Damage(), c.damage);
        EXPECT_FLOAT_EQ(track.Gun().FireRate(), c.fireRate);
        EXPECT_FLOAT_EQ(track.Gun().Range(), c.range);
        track.Tick();
        EXPECT_EQ(track.World().FindObjectsOfType<Gate>().size(), 0u) << "a passed gate is gone";
    }
}

// Both kinds of bullet raise the value from -1 to 0; they differ only in what happens to the
// bullet afterwards.
TEST(GateTest, APenetratingBulletRaisesTheValueAndFliesOnAnotherEndsThere)
{
    for (const bool penetrating : {false, true}) {
        SCOPED_TRACE(penetrating ? "penetrating" : "regular");
        TrackTestWorld track;
        Gate& gate = track.Place<Gate>("Gate", {0, 0, k_GateZ}, Datas({{"Value", "-1"}}));
        Tallowgate::Bullet& bullet = track.Fire(0.0f, k_GateZ - 1.0f, 1.0f, penetrating);
        track.Tick(10);
        EXPECT_FLOAT_EQ(gate.Value(), 0.0f);
        // A bullet that has ended is switched off and can still be asked for its state here.
        EXPECT_EQ(bullet.IsActive(), penetrating);
        if (penetrating) {
            EXPECT_GT(bullet.GetTransform().Position().z, k_GateZ + 1.0f) << "it flew through";
        }
    }
}

// The gates stand at x -1.2 and 1.2, so the bullet fired at -1.2 changes one and leaves the other
// as the reference for the gain tint.
TEST(GateTest, TheColourChangesByTintOnTheSharedPanelMaterial)
{
    TrackTestWorld track;
    Gate& bad = track.Place<Gate>("Gate", {-1.2f, 0, k_GateZ}, Datas({{"Value", "-1"}}));
    Gate& good = track.Place<Gate>("Gate", {1.2f, 0, k_GateZ}, Datas({{"Value", "2"}}));
    // Kept as a pointer so that the checks at the end compare identity: a panel given its own copy
    // of the material would look the same but have another address.
    const engine::Material* shared = Panel(bad).CurrentMaterial();
    const glm::vec4 lossTint = Panel(bad).Color();
    EXPECT_NE(lossTint, Panel(good).Color());

    track.Fire(-1.2f, k_GateZ - 1.0f);  // -1 becomes +0: the loss tint turns to the gain tint
    track.Tick(10);
    // One gate is now at +0 and the other at +2, so the tint depends on gain or loss and not on
    // the size of the value.
    EXPECT_EQ(Panel(bad).Color(), Panel(good).Color());
    EXPECT_LT(Panel(bad).Color().a, 1.0f) << "the panel stays see-through";
    EXPECT_EQ(Panel(bad).CurrentMaterial(), shared) << "no material of its own";
    EXPECT_EQ(Panel(good).CurrentMaterial(), shared) << "all gate panels draw as one batch";
}

TEST(GateTest, AGateWithForwardMovementStartsOnItsFirstHitNotBefore)
{
    TrackTestWorld track;
    Gate& gate = track.Place<Gate>("Gate", {0, 0, k_GateZ}, Datas({{"ZMove", "True"}, {"ZMoveSpeed", "3"}}));
    track.TickSeconds(1.0f);
    EXPECT_FLOAT_EQ(gate.GetTransform().Position().z, k_GateZ) << "waits for a bullet";

    track.Fire(0.0f, k_GateZ - 1.0f);
    track.Tick(10);
    // Taken when the gate is already moving, so the bullet's flight time stays out of the speed
    // measured below.
    const float hitZ = gate.GetTransform().Position().z;
    EXPECT_GT(hitZ, k_GateZ);
    track.TickSeconds(1.0f);
    // The tolerance of 0.06 is 0.02 seconds of movement at 3 units a second, which leaves room for
    // the second not dividing evenly into frames.
    EXPECT_NEAR(gate.GetTransform().Position().z - hitZ, 3.0f, 0.06f) << "3 units a second from the hit on";
}

// Type and Value come after the four movement keys, at positions 4 and 5. The type is written by
// name, and the second gate is built from the written list alone, so whatever it shows has come
// through the stored text.
TEST(GateTest, StoredDataWrittenAndReadBackGivesTheSameGate)
{
    TrackTestWorld track;
    Gate& first = track.Place<Gate>("Gate", {0, 0, k_GateZ}, Datas({{"Type", "Range"}, {"Value", "-2.5"}}));
    const auto datas = first.GetStoredDatas();
    ASSERT_EQ(datas.size(), 6u);
    EXPECT_EQ(datas[4].Key, "Type");
    EXPECT_EQ(datas[4].Value, "Range");
    EXPECT_EQ(datas[5].Value, "-2.5");
    Gate& second = track.Place<Gate>("Gate", {0, 0, 10.0f}, datas);
    EXPECT_EQ(second.Type(), Gate::GateType::Range);
    EXPECT_FLOAT_EQ(second.Value(), -2.5f);
    EXPECT_EQ(Label(second, "Value").GetText(), "-2.5");
}

}  // namespace
