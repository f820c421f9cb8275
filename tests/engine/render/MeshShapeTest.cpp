// The coarser forms of the primitive shapes: about half the detail (one rounding step fewer,
// one bevel after the last, then a plain box), how far they stray from the finer form, and
// where the detail stops going down.
#include "engine/render/MeshShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

TEST(MeshShapeTest, CoarserFormsHalveTheDetailAndSayHowFarTheyStray)
{
    constexpr float k_Pi = std::numbers::pi_v<float>;
    struct Case {
        std::string Shape;
        int Segments;
        int Rings;
        bool Coarser;
        int CoarserSegments;
        int CoarserRings;
        float Error;  // for a radius of 0.5
        std::string CoarserShape = "";  // when not the same shape
    };
    const Case cases[] = {
        // the builder's 3 steps a face, each face rounding an eighth of a turn of each edge
        {"RoundedBox", 0, 0, true, 2, 0, 0.5f * (1 - std::cos(k_Pi / 16))},
        {"RoundedBox", 2, 0, true, 1, 0, 0.5f * (1 - std::cos(k_Pi / 8))},
        {"RoundedBox", 1, 0, true, 0, 0, 0.5f * (1 - 1 / std::sqrt(3.0f)), "ChamferedBox"},
        {"ChamferedBox", 0, 0, true, 0, 0, 0.5f * 2 / std::sqrt(3.0f), "Box"},  // the corner out of its triangle
        {"Cylinder", 0, 0, true, 12, 0, 0.5f * (1 - std::cos(k_Pi / 12))},
        {"Cone", 16, 0, true, 8, 0, 0.5f * (1 - std::cos(k_Pi / 8))},
        {"Cylinder", 8, 0, true, 4, 0, 0.5f * (1 - std::cos(k_Pi / 4))},
        {"Cylinder", 6, 0, true, 4, 0, 0.5f * (1 - std::cos(k_Pi / 4))},  // not halved below four
        {"Cylinder", 4, 0, false, 0, 0, 0},                               // four sides at the least
        {"Sphere", 0, 0, true, 12, 6, 0.5f * (1 - std::cos(k_Pi / 12))},
        {"Sphere", 8, 4, true, 4, 2, 0.5f * (1 - std::cos(k_Pi / 4))},
        {"Sphere", 8, 2, true, 4, 2, 0.5f * (1 - std::cos(k_Pi / 4))},  // the rings already at their least
        {"Sphere", 4, 2, false, 0, 0, 0},
        {"Capsule", 16, 4, true, 8, 2, 0.5f * (1 - std::cos(k_Pi / 8))},
        {"Capsule", 16, 2, true, 8, 1, 0.5f * (1 - std::cos(k_Pi / 4))},  // the ends' one ring strays most
        {"Capsule", 4, 1, false, 0, 0, 0},
        {"Box", 0, 0, false, 0, 0, 0},
        {"Quad", 0, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        engine::MeshShape shape;
        shape.Shape = c.Shape;
        shape.Radius = 0.5f;
        shape.Size = {2, 2, 2};
        shape.Segments = c.Segments;
        shape.Rings = c.Rings;
        const auto coarser = shape.Coarser();
        ASSERT_EQ(coarser.has_value(), c.Coarser) << c.Shape << " " << c.Segments;
        if (!coarser) {
            continue;
        }
        EXPECT_EQ(coarser->first.Shape, c.CoarserShape.empty() ? c.Shape : c.CoarserShape);
        EXPECT_EQ(coarser->first.Segments, c.CoarserSegments) << c.Shape;
        EXPECT_EQ(coarser->first.Rings, c.CoarserRings) << c.Shape;
        EXPECT_NEAR(coarser->second, c.Error, 1e-6f) << c.Shape << " " << c.Segments;
        const auto fine = shape.Build();
        const auto coarse = coarser->first.Build();
        ASSERT_TRUE(fine && coarse);
        EXPECT_LT(coarse->TriangleCount(), fine->TriangleCount()) << c.Shape;
    }
}

}  // namespace
