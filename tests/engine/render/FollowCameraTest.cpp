// The follow rig and the main camera in a world ticked at a fixed step: where the rig puts
// the camera, how its damping closes a gap, and what the main camera sees.
#include "engine/core/Math.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float k_Dt = 1.0f / 60.0f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A runner and a camera object carrying the rig and the camera, in the run view.
class FollowCameraTest : public ::testing::Test {
protected:
    FollowCameraTest()
        : m_Runner(m_World.CreateObject("Runner")),
          m_CameraObject(m_World.CreateObject("Camera")),
          m_Rig(m_CameraObject.AddComponent<engine::FollowCamera>()),
          m_Camera(m_CameraObject.AddComponent<engine::SceneCamera>())
    {
        m_Rig.SetFollowTarget(&m_Runner);
        m_Rig.SetFollowOffset({0.7f, 5.2f, -9.7f});
        m_Rig.SetCameraSpaceOffset({0, 1.6f, 0});
        m_Rig.SetEulerAngles({28.069f, -4.5f, 0});
    }

    [[nodiscard]] glm::vec3 Expected(const glm::vec3& runner) const
    {
        return runner + glm::vec3(0.7f, 5.2f, -9.7f) + engine::EulerToQuat({28.069f, -4.5f, 0}) * glm::vec3(0, 1.6f, 0);
    }

    engine::World m_World;
    engine::SceneObject& m_Runner;
    engine::SceneObject& m_CameraObject;
    engine::FollowCamera& m_Rig;
    engine::SceneCamera& m_Camera;
};

TEST_F(FollowCameraTest, PlacesTheCameraAtTheTargetPlusBothOffsets)
{
    m_Runner.GetTransform().SetPosition({1, 0, 30});
    m_World.Tick(k_Dt);
    ExpectNear(m_CameraObject.GetTransform().Position(), Expected({1, 0, 30}));
    const glm::quat rotation = m_CameraObject.GetTransform().Rotation();
    ExpectNear(rotation * engine::k_Forward, engine::EulerToQuat({28.069f, -4.5f, 0}) * engine::k_Forward);
    // The camera looks down and slightly left: forward has negative y and x.
    EXPECT_LT((rotation * engine::k_Forward).y, 0.0f);
    EXPECT_LT((rotation * engine::k_Forward).x, 0.0f);
}

TEST_F(FollowCameraTest, LateralDampingClosesNinetyNinePercentInItsTime)
{
    m_Rig.SetLateralDamping(0.5f);
    m_World.Tick(k_Dt);  // the first frame places the camera without gliding in
    ExpectNear(m_CameraObject.GetTransform().Position(), Expected({0, 0, 0}));

    m_Runner.GetTransform().SetPosition({2, 0, 1});  // steer right and run on
    m_World.Tick(k_Dt);
    const glm::vec3 afterOne = m_CameraObject.GetTransform().Position() - Expected({0, 0, 0});
    EXPECT_NEAR(afterOne.x, 2.0f * (1.0f - std::exp(-4.60517f * k_Dt / 0.5f)), 1e-4f);
    EXPECT_NEAR(afterOne.z, 1.0f, 1e-4f) << "no damping along the track";
    for (int frame = 1; frame < 30; ++frame) {
        m_World.Tick(k_Dt);
    }
    const glm::vec3 afterHalfSecond = m_CameraObject.GetTransform().Position() - Expected({0, 0, 0});
    EXPECT_NEAR(afterHalfSecond.x, 2.0f * 0.99f, 1e-3f);
}

TEST_F(FollowCameraTest, OffsetFollowsTheTargetsTurnWhenBound)
{
    const engine::Json rig = engine::Json::parse(R"({
        "name": "Rig", "components": [{ "type": "FollowCamera", "m_FollowTarget": {"path": "Target"},
            "m_FollowOffset": [0, 0, -5], "m_BindToTarget": true, "m_Rotation": [0, 90, 0] }],
        "children": [{"name": "Target", "transform": {"position": [0, 0, 10], "euler": [0, 90, 0]}}]
    })");
    engine::RenderScene::RegisterComponents();
    engine::SceneObject& object = engine::InstantiateNode(m_World, rig, nullptr, "templates/Rig.json");
    m_World.Tick(k_Dt);
    // The target faces +x, so five units behind it is five units towards -x.
    ExpectNear(object.GetTransform().Position(), {-5, 0, 10});
    ExpectNear(object.GetTransform().Forward(), {1, 0, 0});
}

TEST_F(FollowCameraTest, LostTargetLeavesTheCameraWhereItWas)
{
    m_Runner.GetTransform().SetPosition({0, 0, 5});
    m_World.Tick(k_Dt);
    m_World.Destroy(m_Runner);
    m_World.Tick(k_Dt);
    m_World.Tick(k_Dt);
    EXPECT_EQ(m_Rig.FollowTarget(), nullptr);
    ExpectNear(m_CameraObject.GetTransform().Position(), Expected({0, 0, 5}));
}

TEST_F(FollowCameraTest, MainCameraSeesThroughItsObject)
{
    engine::RenderScene::Of(m_World).SetViewport({540, 960});
    m_Runner.GetTransform().SetPosition({0, 0, 20});
    m_World.Tick(k_Dt);
    ASSERT_EQ(engine::SceneCamera::Main(m_World), &m_Camera);
    const engine::Camera view = m_Camera.View();
    ExpectNear(view.Position(), m_CameraObject.GetTransform().Position());
    EXPECT_EQ(view.Viewport(), glm::ivec2(540, 960));
    // A point straight ahead of the camera lands in the middle of the screen.
    const glm::vec3 ahead = view.Position() + view.Forward() * 12.0f;
    ExpectNear(view.WorldToScreen(ahead), {270, 480, 12}, 1e-2f);
    // The runner, ahead and below, is in the lower half and right of the middle (the camera looks left).
    const glm::vec3 runner = view.WorldToScreen({0, 0, 20});
    EXPECT_GT(runner.y, 480.0f);
    EXPECT_GT(runner.x, 270.0f);
}

TEST_F(FollowCameraTest, MainCameraIsTheEarliestEnabled)
{
    engine::SceneObject& second = m_World.CreateObject("Second");
    auto& other = second.AddComponent<engine::SceneCamera>();
    EXPECT_EQ(engine::SceneCamera::Main(m_World), &m_Camera);
    m_Camera.SetEnabled(false);
    EXPECT_EQ(engine::SceneCamera::Main(m_World), &other);
    m_World.Destroy(second);
    m_World.Tick(k_Dt);
    EXPECT_EQ(engine::SceneCamera::Main(m_World), nullptr);
}

}  // namespace
