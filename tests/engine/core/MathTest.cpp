#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// How far the engine's cosine and sine may be from the exact values: two float steps at 1.
constexpr double k_CosSinError = 2.0e-7;

TEST(Math, CosSinOfDegreesStaysWithinTwoFloatStepsOfTheExactValues)
{
    // Each side of every quarter turn and of the eighths where the two fitted ranges meet,
    // scattered angles in every quarter, negative ones, the edge of the quick range and
    // beyond it (wrapped first), and the smallest angles.
    const float cases[] = {1.0f,       -1.0f,       44.999996f,  45.0f,      45.000004f,  -45.0f,      89.99999f,
                           90.0f,      90.00001f,   135.0f,      179.99998f, 180.0f,      -180.0f,     225.0f,
                           269.99997f, 270.0f,      315.0f,      359.99997f, 360.0f,      -359.99997f, 17.3f,
                           -17.3f,     108.7f,      -108.7f,     203.9f,     -203.9f,     291.1f,      -291.1f,
                           999999.94f, -999999.94f, 1.0e6f,      -1.0e6f,    1000004.0f,  -3.6e8f,     3.0e9f,
                           1.0e30f,    1.0e-30f,    -1.0e-30f,   1.0e-44f,   12345.678f,  -98765.43f,  720.5f};
    for (const float degrees : cases) {
        // The exact value of the float given, reduced in double where that is still exact.
        const double turn = std::fmod(static_cast<double>(degrees), 360.0);
        const double radians = turn * std::numbers::pi / 180.0;
        const engine::CosSin cs = engine::CosSinDegrees(degrees);
        EXPECT_NEAR(cs.cos, std::cos(radians), k_CosSinError) << degrees << " degrees";
        EXPECT_NEAR(cs.sin, std::sin(radians), k_CosSinError) << degrees << " degrees";
        EXPECT_NEAR(static_cast<double>(cs.cos) * cs.cos + static_cast<double>(cs.sin) * cs.sin, 1.0, 2 * k_CosSinError)
            << degrees << " degrees";
    }
}

TEST(Math, CosSinOfDegreesIsExactAtWholeQuarterTurns)
{
    // Signs and the swap of cosine and sine come from the quarter alone: at whole quarters
    // the values are exact, of either sign of zero.
    const struct {
        float degrees;
        float cos;
        float sin;
    } cases[] = {{0.0f, 1.0f, 0.0f},   {-0.0f, 1.0f, 0.0f},  {90.0f, 0.0f, 1.0f},   {180.0f, -1.0f, 0.0f},
                 {270.0f, 0.0f, -1.0f}, {-90.0f, 0.0f, -1.0f}, {-270.0f, 0.0f, 1.0f}, {450.0f, 0.0f, 1.0f},
                 {-720.0f, 1.0f, 0.0f}, {900180.0f, -1.0f, 0.0f}, {45000180.0f, -1.0f, 0.0f}};
    for (const auto& c : cases) {
        const engine::CosSin cs = engine::CosSinDegrees(c.degrees);
        EXPECT_EQ(cs.cos, c.cos) << c.degrees << " degrees";
        EXPECT_EQ(cs.sin, c.sin) << c.degrees << " degrees";
    }
}

TEST(Math, CosSinOfDegreesPassesNanOnForNanAndInfinity)
{
    for (const float degrees : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()}) {
        const engine::CosSin cs = engine::CosSinDegrees(degrees);
        EXPECT_TRUE(std::isnan(cs.cos)) << degrees;
        EXPECT_TRUE(std::isnan(cs.sin)) << degrees;
    }
}

TEST(Math, EulerToQuatIsTheUnitProductOfYawPitchAndRoll)
{
    // Turns about the up axis alone (the quick case), with and without a negative zero
    // beside them, and turns about every pair and all three axes.
    const glm::vec3 cases[] = {{0, 0, 0},        {28, -4.5f, 0},     {0, 90, 0},          {90, 0, 0},
                               {0, 0, -90},      {30, 40, 50},       {-170, 355, 720},    {180, 180, 180},
                               {12.5f, -600, 33}, {359.9f, 0.1f, -0.1f}, {0, -137.25f, 0}, {-0.0f, 271.5f, 0},
                               {0, 2.5e6f, -0.0f}, {0, 33, 1e-3f},    {1e-3f, 33, 0},      {0, -33, 250}};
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
