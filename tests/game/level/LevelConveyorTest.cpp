// The side conveyor: its texture scroll, carrying items to their stop, the hop of an item
// onto the belt, and a single registered conveyor.
#include "game/level/LevelConveyor.h"

#include "tests/game/level/LevelTestWorld.h"

#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using level_test::k_Dt;
using Tallowgate::LevelConveyor;

// Runs a belt built from JSON inside a test world and checks it frame by frame. The belt stands at
// x -3.6 and z -1, carries at 16 units a second and has its stop set to z 82. An item handed to
// TransportItem first hops for k_JumpSeconds; once it has landed, IsCarrying turns true and the
// belt moves it along z until it reaches the stop. Nothing moves unless the world is ticked, so
// each check depends on how much time was ticked before it.
class LevelConveyorTest : public ::testing::Test {
protected:
    LevelConveyorTest()
        : m_Belt(m_Env.Build({{"name", "LevelConveyor"},
                              {"transform", {{"position", {-3.6, 0, -1}}}},
                              {"components",
                               {{{"type", "MeshRenderer"}, {"m_Material", {{"Color", "#404040"}}}},
                                {{"type", "LevelConveyor"}, {"m_TransportSpeed", 16}}}}})),
          m_Conveyor(*m_Belt.GetComponent<LevelConveyor>())
    {
        m_Conveyor.SetMaxZ(82.0f);
    }

    engine::SceneObject& Item(const glm::vec3& position)
    {
        engine::SceneObject& item = m_Env.World().CreateObject("Clip");
        item.GetTransform().SetPosition(position);
        return item;
    }
    void Carry(engine::SceneObject& item)
    {
        // IsCarrying stays false until the hop is over, so its whole length is ticked before the
        // check. A failing ASSERT here leaves only this helper, not the test that called it.
        m_Conveyor.TransportItem(item.GetTransform());
        m_Env.TickSeconds(LevelConveyor::k_JumpSeconds);
        ASSERT_TRUE(m_Conveyor.IsCarrying(item));
    }

    // Must stay ahead of the two references: members are initialised in declaration order, and the
    // belt is built by this world.
    level_test::LevelTestWorld m_Env;
    engine::SceneObject& m_Belt;
    LevelConveyor& m_Conveyor;
};

TEST_F(LevelConveyorTest, TheTextureScrollsAtHalfTheCarryingSpeedPerUnitOfScale)
{
    // The expected offset is minus half the speed times the scale: 16 / 2 = 8, so scale 2 gives
    // -16 and scale 0.5 gives -4.
    const struct {
        float scaleY;
        float offsetPerSecond;
    } cases[] = {{1.0f, -8.0f}, {2.0f, -16.0f}, {0.5f, -4.0f}};
    auto* renderer = m_Belt.GetComponent<engine::MeshRenderer>();
    const std::shared_ptr<engine::Material> shared = renderer->SharedMaterial();
    for (const auto& c : cases) {
        renderer->OwnMaterial().TextureScale = {1.0f, c.scaleY};
        // Every case starts again from y 0, so one second's scroll is read on its own. The x of
        // 0.3 is there to show that scrolling writes x back to 0.
        renderer->OwnMaterial().TextureOffset = {0.3f, 0.0f};
        m_Env.TickSeconds(1.0f);
        EXPECT_NEAR(renderer->OwnMaterial().TextureOffset.y, c.offsetPerSecond, 1e-3f) << "scale " << c.scaleY;
        EXPECT_FLOAT_EQ(renderer->OwnMaterial().TextureOffset.x, 0.0f);
    }
    EXPECT_EQ(shared->TextureOffset, glm::vec2(0.0f)) << "the shared material never scrolls";
}

TEST_F(LevelConveyorTest, AnItemHopsOntoTheBeltFlatAndHalvedThenRidesItToItsStop)
{
    engine::SceneObject& item = Item({0.5f, 1.2f, 30.0f});
    m_Conveyor.TransportItem(item.GetTransform());
    m_Env.Tick();
    EXPECT_FALSE(m_Conveyor.IsCarrying(item)) << "not carried while it hops";

    m_Env.TickSeconds(LevelConveyor::k_JumpSeconds);
    ASSERT_TRUE(m_Conveyor.IsCarrying(item));
    const glm::vec3 landed = item.GetTransform().Position();
    EXPECT_NEAR(landed.x, -3.6f, 1e-4f);
    EXPECT_NEAR(landed.y, 0.1f, 1e-4f);
    EXPECT_GE(landed.z, 30.0f);
    // The single frame and the hop time together run a little past the landing, so up to 0.05
    // seconds of riding, 0.8 units, is allowed for.
    EXPECT_LT(landed.z, 30.0f + 16.0f * 0.05f) << "only the frames since landing moved it";
    EXPECT_NEAR(item.GetTransform().LocalEulerAngles().x, 90.0f, 1e-2f);
    EXPECT_EQ(item.GetTransform().LocalScale(), glm::vec3(0.5f));

    // 16 units a second until z reaches 82.
    const float before = item.GetTransform().Position().z;
    m_Env.TickSeconds(1.0f);
    EXPECT_NEAR(item.GetTransform().Position().z, before + 16.0f, 1e-3f);
    // The item is at about z 46 by now and has some 36 units left, which takes 2.25 seconds, so
    // four seconds are ample.
    m_Env.TickSeconds(4.0f);
    EXPECT_FALSE(m_Conveyor.IsCarrying(item));
    const float stopped = item.GetTransform().Position().z;
    EXPECT_GE(stopped, 82.0f);
    // The item may pass the stop by no more than one frame's travel, 16 * k_Dt.
    EXPECT_LT(stopped, 82.0f + 16.0f * k_Dt + 1e-3f);
    m_Env.TickSeconds(1.0f);
    EXPECT_FLOAT_EQ(item.GetTransform().Position().z, stopped) << "it stays where it stopped";
}

TEST_F(LevelConveyorTest, ItemsStopOneByOneAndADestroyedItemIsDropped)
{
    engine::SceneObject& near = Item({0.0f, 0.0f, 10.0f});
    engine::SceneObject& far = Item({0.0f, 0.0f, 70.0f});
    engine::SceneObject& doomed = Item({0.0f, 0.0f, 20.0f});
    Carry(near);
    Carry(far);
    Carry(doomed);
    // far has only 12 units to go, 0.75 seconds, and rides on while doomed hops. A count of three
    // also shows that this hop did not last long enough to bring far to its stop.
    ASSERT_EQ(m_Conveyor.CarriedCount(), 3u);

    m_Env.World().Destroy(doomed);
    m_Env.TickSeconds(1.0f);  // far passes 82 (70 + a bit + 16)
    EXPECT_EQ(m_Conveyor.CarriedCount(), 1u);
    EXPECT_TRUE(m_Conveyor.IsCarrying(near));
    EXPECT_FALSE(m_Conveyor.IsCarrying(far));
}

TEST_F(LevelConveyorTest, ASecondConveyorRemovesItselfAndTheFirstStaysRegistered)
{
    engine::SceneObject& second = m_Env.Build({{"name", "Second"}, {"components", {{{"type", "LevelConveyor"}}}}});
    EXPECT_EQ(LevelConveyor::Instance(), &m_Conveyor);
    EXPECT_TRUE(second.IsDestroyRequested());

    // Once the registered one is gone the next one registers.
    m_Env.World().Destroy(m_Belt);
    m_Env.Tick();
    EXPECT_EQ(LevelConveyor::Instance(), nullptr);
    engine::SceneObject& third = m_Env.Build({{"name", "Third"}, {"components", {{{"type", "LevelConveyor"}}}}});
    EXPECT_EQ(LevelConveyor::Instance(), third.GetComponent<LevelConveyor>());
    third.GetComponent<LevelConveyor>()->Move();  // no renderer: nothing to scroll, no harm
}

}  // namespace
