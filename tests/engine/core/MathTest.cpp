#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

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

TEST(Math, CosSinOfDegreesMatchesTheLibraryOverManyTurnsBothWays)
{
    // A sweep not aligned to quarter turns, exact quarter turns and their neighbours, and
    // angles past the quick range, which are wrapped first.
    std::vector<float> angles;
    for (float d = -1440.0f; d <= 1440.0f; d += 0.37f) {
        angles.push_back(d);
    }
    for (float quarter = -8.0f; quarter <= 8.0f; quarter += 1.0f) {
        angles.insert(angles.end(), {quarter * 90.0f, std::nextafter(quarter * 90.0f, 1e9f), quarter * 90.0f + 45.0f});
    }
    angles.insert(angles.end(), {123456.5f, -98765.25f, 3.0e6f + 12.0f, -7.5e7f});
    for (const float degrees : angles) {
        const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
        const engine::CosSin cs = engine::CosSinDegrees(degrees);
        ASSERT_NEAR(cs.cos, std::cos(radians), 1e-6) << degrees << " degrees";
        ASSERT_NEAR(cs.sin, std::sin(radians), 1e-6) << degrees << " degrees";
    }
}

TEST(Math, EulerToQuatIsTheUnitProductOfYawPitchAndRoll)
{
    const glm::vec3 cases[] = {{0, 0, 0},     {28, -4.5f, 0}, {0, 90, 0},       {90, 0, 0},     {0, 0, -90},
                               {30, 40, 50},  {-170, 355, 720}, {180, 180, 180}, {12.5f, -600, 33}, {359.9f, 0.1f, -0.1f}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = engine::EulerToQuat(e);
        const glm::quat product = glm::angleAxis(glm::radians(e.y), engine::k_Up) *
                                  glm::angleAxis(glm::radians(e.x), engine::k_Right) *
                                  glm::angleAxis(glm::radians(e.z), engine::k_Forward);
        EXPECT_NEAR(glm::length(q), 1.0f, 2e-6f) << e.x << ", " << e.y << ", " << e.z;
        EXPECT_NEAR(std::abs(glm::dot(q, product)), 1.0f, 1e-5f) << e.x << ", " << e.y << ", " << e.z;
    }
}

}  // namespace
