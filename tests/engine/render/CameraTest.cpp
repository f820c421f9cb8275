// Camera conversions without a window: where world points land on the screen (y down from
// the top) and which rays pixels cast, for a forward camera and the tilted run camera.
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The field of view is vertical: 30 degrees lie above the centre line and 30 below. The pose and
// clip planes keep their defaults, which later tests rely on.
engine::Camera ForwardCamera()
{
    engine::Camera camera;
    camera.SetViewport(540, 960);
    camera.SetFieldOfView(60.0f);
    return camera;
}

TEST(Camera, ForwardCameraPutsUpAtTheTopAndRightAtTheRight)
{
    const engine::Camera camera = ForwardCamera();
    ExpectNear(camera.WorldToScreen({0, 0, 10}), {270, 480, 10});
    // Half the height seen at depth 10: 10 * tan(30°) is about 5.77. Times the aspect of 0.5625 it
    // gives about 3.25, half the width.
    const float edge = 10.0f * std::tan(glm::radians(30.0f));
    ExpectNear(camera.WorldToScreen({0, edge, 10}), {270, 0, 10});                          // top edge
    ExpectNear(camera.WorldToScreen({edge * camera.Aspect(), -edge, 10}), {540, 960, 10});  // bottom right
    // The z of a screen point is its depth along the view direction, so its sign tells front from
    // behind.
    EXPECT_LT(camera.WorldToScreen({0, 0, -5}).z, 0.0f) << "a point behind reports negative depth";
}

TEST(Camera, ViewAndProjectionFollowTheWorldAxes)
{
    engine::Camera camera = ForwardCamera();
    camera.SetPose({1, 2, 3}, engine::EulerToQuat({0, 90, 0}));  // turned right: looks along +x
    ExpectNear(camera.Forward(), {1, 0, 0});
    ExpectNear(glm::vec3(camera.View() * glm::vec4(1, 2, 3, 1)), {0, 0, 0});
    // The point lies 5 units along +x, the way the camera now looks, and comes out at z = +5: view
    // space looks along +z, not along -z as is usual in OpenGL.
    ExpectNear(glm::vec3(camera.View() * glm::vec4(6, 2, 3, 1)), {0, 0, 5});
    // Near and far planes land on GL's depth range.
    camera.SetClipPlanes(0.5f, 100.0f);
    const glm::vec4 nearClip = camera.Projection() * glm::vec4(0, 0, 0.5f, 1);
    const glm::vec4 farClip = camera.Projection() * glm::vec4(0, 0, 100.0f, 1);
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-4f);
}

TEST(Camera, ScreenConversionsAreInversesForSeveralPoses)
{
    struct Pose {
        glm::vec3 Position;
        glm::vec3 Euler;
    };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}}, {{0, 9, -8}, {28, -4.5f, 0}}, {{3, -1, 2}, {-15, 120, 30}}};
    // Points in the camera's own space, all with positive z, so they stay in front of it in every
    // pose.
    const glm::vec3 points[] = {{0, 0, 20}, {2, 1, 15}, {-3, 4, 30}, {0.5f, -2, 8}};
    for (const Pose& pose : poses) {
        engine::Camera camera = ForwardCamera();
        camera.SetPose(pose.Position, engine::EulerToQuat(pose.Euler));
        for (const glm::vec3& local : points) {
            const glm::vec3 world = pose.Position + camera.Rotation() * local;
            const glm::vec3 screen = camera.WorldToScreen(world);
            ExpectNear(camera.ScreenToWorld(screen), world);
            // The depth is dropped here, so the ray knows only the pixel; the world point must
            // then lie somewhere along it.
            const engine::Camera::Ray ray = camera.ScreenToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
            // This projection is a distance along the ray only because Direction has length 1, as
            // checked just above.
            const float along = glm::dot(world - ray.Origin, ray.Direction);
            ExpectNear(ray.At(along), world, 2e-3f);
            // The ray starts on the near plane, not at the camera. The offset is measured along
            // Forward, since for pixels off the centre the straight distance is longer.
            EXPECT_NEAR(glm::dot(ray.Origin - pose.Position, camera.Forward()), camera.NearPlane(), 1e-4f);
        }
    }
}

TEST(Camera, RunCameraLooksDownAndSlightlyLeft)
{
    engine::Camera camera = ForwardCamera();
    // A positive pitch of 28 tilts the view down and a negative yaw of 4.5 turns it left, hence
    // the two negative direction parts below.
    camera.SetPose({0, 9, -8}, engine::EulerToQuat({28, -4.5f, 0}));
    const engine::Camera::Ray centre = camera.ScreenToRay({270, 480});
    EXPECT_LT(centre.Direction.y, 0.0f);
    EXPECT_LT(centre.Direction.x, 0.0f);
    // A track point straight ahead of the camera lies left of the screen's centre line.
    EXPECT_GT(camera.WorldToScreen({0, 0, 20}).x, 270.0f);
}

TEST(Camera, AspectFollowsTheViewport)
{
    engine::Camera camera = ForwardCamera();
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    camera.SetViewport(1920, 1080);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1920.0f / 1080.0f);
    ExpectNear(camera.WorldToScreen({0, 0, 10}), {960, 540, 10});
}

TEST(Camera, ImpossibleSettingsAreRefusedAndLogged)
{
    engine::Camera camera = ForwardCamera();
    // Capturing starts after the camera is set up, so the count at the end covers only the four
    // refused calls.
    engine::LogCapture log;
    camera.SetFieldOfView(180.0f);
    camera.SetClipPlanes(5.0f, 1.0f);
    camera.SetViewport(0, 100);
    // All four parts are zero, so this is no rotation. The position in the same call is still
    // taken, and the rotation reads as identity afterwards (glm puts w first).
    camera.SetPose({1, 1, 1}, glm::quat(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 60.0f);
    // ForwardCamera sets no clip planes, so 0.3 is the default near distance, untouched by the
    // refused pair.
    EXPECT_FLOAT_EQ(camera.NearPlane(), 0.3f);
    EXPECT_EQ(camera.Viewport(), glm::ivec2(540, 960));
    EXPECT_EQ(camera.Position(), glm::vec3(1, 1, 1));
    EXPECT_EQ(camera.Rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(log.Lines().size(), 4u);
}

}  // namespace
