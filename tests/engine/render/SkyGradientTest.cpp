// The sky's bands against the exact colour of every ray: what a pixel gets by interpolating
// the band corners' colours (as the rasteriser does across each triangle), or the flat shade
// the screen is cleared to where no band covers it, must stay within about a level of the
// colour worked out for that pixel's own ray, for cameras looking level, down at the track,
// up (short of the zenith, where rows of equal height close into rings), steeply down with the
// horizon off the screen, and rolled.
#include "engine/render/Camera.h"
#include "engine/render/SkyGradient.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>  // Required for: glm::angleAxis

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

const glm::vec3 k_Top{0.36f, 0.6f, 0.92f};
const glm::vec3 k_Horizon{0.82f, 0.9f, 0.98f};

struct Pose {
    std::string Name;
    float PitchDegrees;
    float RollDegrees;
    float FieldOfView;
};

engine::Camera CameraFor(const Pose& pose)
{
    engine::Camera camera;
    camera.SetViewport(540, 960);
    camera.SetFieldOfView(pose.FieldOfView);
    const glm::quat rotation = glm::angleAxis(glm::radians(pose.PitchDegrees), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(pose.RollDegrees), glm::vec3(0, 0, 1));
    camera.SetPose({0.0f, 6.0f, -8.0f}, rotation);
    return camera;
}

glm::vec3 RayThrough(const glm::mat4& inverse, float x, float y)
{
    const glm::vec4 nearPoint = inverse * glm::vec4(x, y, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(x, y, 1.0f, 1.0f);
    return glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w;
}

// Where `p` lies in the triangle (a, b, c) as weights of its corners; none of them negative
// when it is inside.
glm::vec3 WeightsIn(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c)
{
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::abs(area) < 1e-12f) {
        return glm::vec3(-1.0f);
    }
    const float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
    const float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
    return {1.0f - wb - wc, wb, wc};
}

// The colour the rasteriser gives the point (x, y) of the screen: found in its column and
// band, interpolated across whichever of the band's two triangles there holds it. None when
// no triangle does (a hole in the bands).
std::optional<glm::vec3> Interpolated(const engine::SkyGradient& sky, float x, float y)
{
    const auto vertices = sky.Vertices();
    const std::size_t across = engine::SkyGradient::k_RowVertices;
    const float columnWidth = 2.0f / static_cast<float>(across - 1);
    const std::size_t column = std::min(static_cast<std::size_t>((x + 1.0f) / columnWidth), across - 2);
    const glm::vec2 p{x, y};
    for (std::size_t row = 0; row + 1 < sky.RowCount(); ++row) {
        const engine::SkyGradient::Vertex& a = vertices[row * across + column];
        const engine::SkyGradient::Vertex& a1 = vertices[row * across + column + 1];
        const engine::SkyGradient::Vertex& b = vertices[(row + 1) * across + column];
        const engine::SkyGradient::Vertex& b1 = vertices[(row + 1) * across + column + 1];
        constexpr float k_Edge = -1e-5f;
        if (const glm::vec3 w = WeightsIn(p, a.Position, b.Position, b1.Position); glm::all(glm::greaterThanEqual(w, glm::vec3(k_Edge)))) {
            return w.x * a.Color + w.y * b.Color + w.z * b1.Color;
        }
        if (const glm::vec3 w = WeightsIn(p, a.Position, b1.Position, a1.Position); glm::all(glm::greaterThanEqual(w, glm::vec3(k_Edge)))) {
            return w.x * a.Color + w.y * b1.Color + w.z * a1.Color;
        }
    }
    return std::nullopt;
}

class SkyGradientTest : public ::testing::TestWithParam<Pose> {};

TEST_P(SkyGradientTest, BandsAndTheFlatShadeKeepEveryPixelWithinALevelOfItsRay)
{
    const engine::Camera camera = CameraFor(GetParam());
    const glm::mat4 inverse = glm::inverse(camera.ViewProjection());
    engine::SkyGradient sky;
    sky.Build(inverse, k_Top, k_Horizon);

    const auto vertices = sky.Vertices();
    ASSERT_GE(sky.RowCount(), 2u);
    ASSERT_LE(sky.RowCount(), engine::SkyGradient::k_MostRows);
    ASSERT_EQ(vertices.size(), sky.RowCount() * engine::SkyGradient::k_RowVertices);
    for (std::size_t i = engine::SkyGradient::k_RowVertices; i < vertices.size(); ++i) {
        EXPECT_LE(vertices[i - engine::SkyGradient::k_RowVertices].Position.y, vertices[i].Position.y)
            << "vertex " << i << " is below the one under it";
    }

    // Every pixel centre of a 540 x 960 screen, every fourth row and column.
    const glm::vec3 flat = engine::SkyGradient::FlatColor(k_Horizon);
    float worst = 0.0f;
    glm::vec2 worstAt{};
    for (int py = 0; py < 960; py += 4) {
        for (int px = 0; px < 540; px += 4) {
            const float x = (static_cast<float>(px) + 0.5f) / 270.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / 480.0f - 1.0f;
            const glm::vec3 exact = engine::SkyGradient::ColorAlong(RayThrough(inverse, x, y), k_Top, k_Horizon);
            const glm::vec3 drawn = Interpolated(sky, x, y).value_or(flat);
            const glm::vec3 error = glm::abs(drawn - exact) * 255.0f;
            const float largest = std::max({error.r, error.g, error.b});
            if (largest > worst) {
                worst = largest;
                worstAt = {px, py};
            }
        }
    }
    EXPECT_LE(worst, 1.5f) << "levels off at pixel (" << worstAt.x << ", " << worstAt.y << ") from the bottom left";
}

INSTANTIATE_TEST_SUITE_P(Cameras, SkyGradientTest,
                         ::testing::Values(Pose{"Level", 0.0f, 0.0f, 60.0f}, Pose{"DownAtTheTrack", 25.0f, 0.0f, 60.0f},
                                           Pose{"DownTheOtherWay", -25.0f, 0.0f, 60.0f},
                                           Pose{"SteeplyDown", 80.0f, 0.0f, 50.0f},
                                           Pose{"Up", -55.0f, 0.0f, 50.0f},
                                           Pose{"Wide", 15.0f, 0.0f, 100.0f},
                                           Pose{"RolledInAShake", 20.0f, 3.0f, 60.0f}),
                         [](const ::testing::TestParamInfo<Pose>& param) { return param.param.Name; });

// Looking down at the track, most of the screen is a quarter or more below the horizon: the
// bands leave it to the clear, and only the rest is shaded and depth tested.
TEST(SkyGradient, LookingDownTheBandsCoverOnlyWhatIsNotFlat)
{
    const engine::Camera camera = CameraFor({"DownAtTheTrack", 25.0f, 0.0f, 60.0f});
    const glm::mat4 inverse = glm::inverse(camera.ViewProjection());
    engine::SkyGradient sky;
    sky.Build(inverse, k_Top, k_Horizon);
    int covered = 0;
    int flatCovered = 0;
    int samples = 0;
    for (int py = 0; py < 960; py += 8) {
        for (int px = 0; px < 540; px += 8) {
            const float x = (static_cast<float>(px) + 0.5f) / 270.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / 480.0f - 1.0f;
            const glm::vec3 ray = glm::normalize(RayThrough(inverse, x, y));
            const bool inBand = Interpolated(sky, x, y).has_value();
            covered += inBand ? 1 : 0;
            flatCovered += inBand && ray.y < -0.3f ? 1 : 0;
            ++samples;
        }
    }
    EXPECT_LT(covered, samples / 2) << covered << " of " << samples << " samples in a band";
    EXPECT_EQ(flatCovered, 0) << "bands reach well into the flat part";
}

TEST(SkyGradient, ColourRunsFromTheFlatGroundShadeThroughTheHorizonToTheTop)
{
    using engine::SkyGradient;
    const auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f))); };
    EXPECT_TRUE(near(SkyGradient::ColorAlong({0, 1, 0}, k_Top, k_Horizon), k_Top));
    EXPECT_TRUE(near(SkyGradient::ColorAlong({0, 0, 5}, k_Top, k_Horizon), k_Horizon));
    EXPECT_TRUE(near(SkyGradient::ColorAlong({0, 3, 4}, k_Top, k_Horizon), glm::mix(k_Horizon, k_Top, std::sqrt(0.6f))));
    EXPECT_TRUE(near(SkyGradient::ColorAlong({0, -1, 0}, k_Top, k_Horizon), k_Horizon * 0.85f));
    EXPECT_TRUE(near(SkyGradient::FlatColor(k_Horizon), k_Horizon * 0.85f));
    EXPECT_TRUE(near(SkyGradient::ColorAlong({0, -0.25f, std::sqrt(1.0f - 0.0625f)}, k_Top, k_Horizon), k_Horizon * 0.85f));
    EXPECT_TRUE(near(SkyGradient::ColorAlong({0, -0.125f, std::sqrt(1.0f - 0.015625f)}, k_Top, k_Horizon), k_Horizon * 0.925f));
}

}  // namespace
