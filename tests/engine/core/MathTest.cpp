#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, PositiveXTiltsForwardDownAndPositiveYTurnsRight)
{
    ExpectNear(engine::EulerToQuat({90, 0, 0}) * engine::k_Forward, {0, -1, 0});
    ExpectNear(engine::EulerToQuat({0, 90, 0}) * engine::k_Forward, {1, 0, 0});
    ExpectNear(engine::EulerToQuat({0, 0, 90}) * engine::k_Right, {0, 1, 0});
}

TEST(Math, ZIsAppliedBeforeXBeforeY)
{
    // Roll the right axis up, then pitch, then yaw: only this order gives (0,1,0) -> ...
    const glm::quat q = engine::EulerToQuat({30, 40, 50});
    const glm::quat manual = glm::angleAxis(glm::radians(40.0f), engine::k_Up) *
                             glm::angleAxis(glm::radians(30.0f), engine::k_Right) *
                             glm::angleAxis(glm::radians(50.0f), engine::k_Forward);
    ExpectNear(q * glm::vec3(1, 2, 3), manual * glm::vec3(1, 2, 3));
}

TEST(Math, EulerRoundTrips)
{
    const glm::vec3 cases[] = {{28, 355.5f, 0}, {10, 20, 30}, {300, 45, 170}, {0, 0, 0}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = engine::EulerToQuat(e);
        ExpectNear(engine::EulerToQuat(engine::QuatToEuler(q)) * glm::vec3(1, 2, 3), q * glm::vec3(1, 2, 3));
    }
    ExpectNear(engine::QuatToEuler(engine::EulerToQuat({28, -4.5f, 0})), {28, 355.5f, 0}, 1e-3f);
}

}  // namespace
