// Belt pieces on the track: the runner's extra speed while on them (also on belts laid end
// to end, and not fooled by the guns it carries), and the belt's texture.
#include "game/level/Conveyor.h"

#include "game/runner/PlayerController.h"
#include "tests/game/level/LevelTestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tallowgate::Conveyor;
using Tallowgate::PlayerController;

// A belt 4 long and 3 wide from z = startZ, its trigger 2 high (runner and guns reach
// into it), its texture on the child "Belt".
engine::Json BeltNode(const std::string& name, float startZ, float speed)
{
    engine::Json belt = {{"type", "Conveyor"}, {"m_Speed", speed}, {"m_MeshRenderer", {{"path", "Belt"}}}};
    engine::Json trigger = {
        {"type", "BoxCollider"}, {"m_IsTrigger", true}, {"m_Center", {0, 1, 2}}, {"m_Size", {3, 2, 4}}};
    engine::Json look = {{"type", "MeshRenderer"}, {"m_Mesh", {{"Shape", "Quad"}}}, {"m_Material", {{"Color", "#303030"}}}};
    engine::Json child = {{"name", "Belt"}, {"components", engine::Json::array({look})}};
    return {{"name", name},
            {"transform", {{"position", {0.0, 0.0, startZ}}}},
            {"components", engine::Json::array({belt, trigger})},
            {"children", engine::Json::array({child})}};
}

class ConveyorTest : public ::testing::Test {
protected:
    ConveyorTest() : m_Runner(*engine::Instantiate(m_Env.World(), "Runner").GetComponent<PlayerController>()) {}

    // Puts the runner (its collider reaches 0.4 before and behind it) at `z` and lets the
    // physics see it.
    float SpeedAt(float z)
    {
        m_Runner.GetTransform().SetPosition({0.0f, 0.0f, z});
        m_Env.Tick();
        return m_Runner.AdditionalSpeed();
    }

    level_test::LevelTestWorld m_Env;
    PlayerController& m_Runner;
};

TEST_F(ConveyorTest, BeltsEndToEndHandTheRunnerOnWithTheNextOnesSpeed)
{
    m_Env.Build(BeltNode("Fast", 0.0f, 2.0f));   // z 0 to 4
    m_Env.Build(BeltNode("Faster", 4.0f, 4.0f)); // z 4 to 8
    m_Env.Build(BeltNode("Slow", 8.0f, -3.0f));  // z 8 to 12
    const struct {
        float z;
        float speed;
        const char* where;
    } walk[] = {
        {-2.0f, 0.0f, "before the belts"},
        {1.0f, 2.0f, "on the first"},
        {3.8f, 4.0f, "stepping onto the second"},
        {5.0f, 4.0f, "off the first, on the second"},
        {7.9f, -3.0f, "stepping onto the slow one"},
        {10.0f, -3.0f, "on the slow one"},
        {7.9f, 4.0f, "back onto the second, still on the slow one"},
        {6.0f, 4.0f, "back on the second alone"},
        {20.0f, 0.0f, "past them all"},
    };
    for (const auto& step : walk) {
        EXPECT_FLOAT_EQ(SpeedAt(step.z), step.speed) << step.where << " (z " << step.z << ")";
    }
}

TEST_F(ConveyorTest, OnlyTheRunnersOwnColliderCountsNotTheGunsItCarries)
{
    // A carried gun tagged like the runner, reaching 1.5 ahead of it.
    engine::SceneObject& gun = m_Env.World().CreateObject("Gun", &m_Runner.GetObject());
    gun.SetTag("Player");
    gun.GetTransform().SetLocalPosition({0.0f, 1.0f, 1.5f});
    auto& gunCollider = gun.AddComponent<engine::BoxCollider>();
    gunCollider.SetTrigger(true);
    gunCollider.SetSize({0.3f, 0.3f, 0.6f});

    m_Env.Build(BeltNode("First", 0.0f, 2.0f));
    m_Env.Build(BeltNode("Second", 4.0f, 5.0f));
    EXPECT_FLOAT_EQ(SpeedAt(3.0f), 2.0f) << "the gun on the second belt does not count";
    EXPECT_FLOAT_EQ(SpeedAt(2.5f), 2.0f) << "nor does the gun stepping off it";
    EXPECT_FLOAT_EQ(SpeedAt(5.0f), 5.0f);
    EXPECT_FLOAT_EQ(SpeedAt(9.0f), 0.0f) << "the runner left while its gun stayed on the belt";
}

TEST_F(ConveyorTest, ABeltRemovedUnderTheRunnerTakesItsSpeedAlong)
{
    engine::SceneObject& belt = m_Env.Build(BeltNode("Belt", 0.0f, 3.0f));
    ASSERT_FLOAT_EQ(SpeedAt(2.0f), 3.0f);
    m_Env.World().Destroy(belt);
    m_Env.Tick();
    EXPECT_FLOAT_EQ(m_Runner.AdditionalSpeed(), 0.0f);
}

TEST_F(ConveyorTest, TheRunnerRunsFasterOverTheBelts)
{
    m_Env.Build(BeltNode("First", 2.0f, 5.0f));
    m_Env.Build(BeltNode("Second", 6.0f, 5.0f));
    m_Runner.StartRun();
    // 5 a second on its own, 10 on the belts: the whole 8 units of belt at the doubled speed.
    int framesOnBelts = 0;
    while (m_Runner.ZPosition() < 14.0f && framesOnBelts < 1000) {
        m_Env.Tick();
        const float z = m_Runner.ZPosition();
        if (z > 2.5f && z < 9.5f) {
            ++framesOnBelts;
            EXPECT_FLOAT_EQ(m_Runner.AdditionalSpeed(), 5.0f) << "at z " << z;
        }
    }
    EXPECT_GT(framesOnBelts, 30);
}

TEST_F(ConveyorTest, TheBeltTextureScrollsAtItsSpeedAndFacesByItsDirection)
{
    const struct {
        float speed;
        float yaw;
    } cases[] = {{-3.0f, 0.0f}, {3.0f, 180.0f}, {0.0f, 180.0f}};
    for (const auto& c : cases) {
        Conveyor& belt = *m_Env.Build(BeltNode("Belt", 50.0f, c.speed)).GetComponent<Conveyor>();
        auto* renderer = belt.GetObject().Find("Belt")->GetComponent<engine::MeshRenderer>();
        EXPECT_NEAR(renderer->GetTransform().LocalEulerAngles().y, c.yaw, 1e-3f) << "speed " << c.speed;
        m_Env.TickSeconds(1.0f);
        EXPECT_NEAR(renderer->CurrentMaterial()->TextureOffset.y, -std::abs(c.speed), 1e-3f) << "speed " << c.speed;
        EXPECT_EQ(renderer->SharedMaterial()->TextureOffset, glm::vec2(0.0f)) << "the shared material never scrolls";
    }
}

}  // namespace
