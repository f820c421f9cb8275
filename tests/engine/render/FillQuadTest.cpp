// The filled piece of a sprite's quad: strips from each edge and sectors swept from each
// origin cover the part the fill amount says, with UVs that show the same part of the sprite,
// and their triangles face the way the quad does.
#include "engine/render/FillQuad.h"

#include <glm/gtc/constants.hpp>  // Required for: glm::pi

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::FillMethod;

// Starts inside out, so the first vertex replaces both corners. A mesh without vertices would
// leave Low above High and fail the bounds check.
struct Box {
    glm::vec2 Low{1e9f};
    glm::vec2 High{-1e9f};
};

// Sum of the triangles' areas; each must face -z (clockwise as seen by a camera looking forward).
float CheckedArea(const engine::Mesh& mesh, const std::string& what)
{
    float area = 0.0f;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const glm::vec3& a = mesh.Positions[mesh.Indices[3 * t]];
        const glm::vec3& b = mesh.Positions[mesh.Indices[3 * t + 1]];
        const glm::vec3& c = mesh.Positions[mesh.Indices[3 * t + 2]];
        // The cross product gives both answers: its z sign is the facing and half its length the
        // area. For (0,0), (0,1), (1,0) it is (0, 0, -1), so the triangle is clockwise with area
        // 0.5.
        const glm::vec3 face = glm::cross(b - a, c - a);
        // The small allowance lets triangles with no area through, whose z is zero or a rounding
        // error away from it.
        EXPECT_LE(face.z, 1e-7f) << what << ": triangle " << t << " faces away from the camera";
        area += 0.5f * glm::length(face);
    }
    return area;
}

// Besides measuring the piece, checks that each vertex lies flat at z = 0 with its normal towards
// -z.
Box BoundsOf(const engine::Mesh& mesh, const std::string& what)
{
    Box box;
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
        const glm::vec2 p(mesh.Positions[i]);
        EXPECT_EQ(mesh.Positions[i].z, 0.0f) << what;
        EXPECT_EQ(mesh.Normals[i], glm::vec3(0, 0, -1)) << what;
        // The unit quad runs from -0.5 to 0.5, so adding 0.5 gives the UV: the spot (-0.5, 0.25)
        // must show (0, 0.75). A piece that squeezed the whole sprite into itself would fail here.
        EXPECT_NEAR(glm::distance(mesh.UVs[i], p + glm::vec2(0.5f)), 0.0f, 1e-6f) << what << ": the UV shows that spot";
        box.Low = glm::min(box.Low, p);
        box.High = glm::max(box.High, p);
    }
    return box;
}

// Bounds and area are checked together because neither is enough alone: a sweep can fill its
// bounds only partly, and overlapping triangles would keep the bounds but add area.
TEST(FillQuad, FillsCoverThePartTheAmountSays)
{
    struct Case {
        const char* what;
        FillMethod method;
        float amount;
        // What the number means depends on the method. In the rows below, 0 and 1 are left and
        // right for Horizontal, bottom and top for Vertical; for Radial360, 0 to 3 are bottom,
        // right, top and left.
        int origin;
        bool clockwise;
        glm::vec2 low;   // bounds of the piece, in the unit quad
        glm::vec2 high;
        float area;      // < 0: not a whole number of eighths, area not checked
    };
    // For the 0.3 row: 0.3 of a turn is 108 degrees, which clockwise from the left ends 18 degrees
    // past the top, or 72 degrees above the +x axis. That ray meets y = 0.5 at x = 0.5 / tan(72°),
    // about 0.162.
    const float tip = 0.5f / std::tan(0.4f * glm::pi<float>());  // x where a ray at 72 degrees meets the top
    const Case cases[] = {
        {"half, from the left", FillMethod::Horizontal, 0.5f, 0, true, {-0.5f, -0.5f}, {0.0f, 0.5f}, 0.5f},
        {"half, from the right", FillMethod::Horizontal, 0.5f, 1, true, {0.0f, -0.5f}, {0.5f, 0.5f}, 0.5f},
        {"a quarter, from the bottom", FillMethod::Vertical, 0.25f, 0, true, {-0.5f, -0.5f}, {0.5f, -0.25f}, 0.25f},
        {"a quarter, from the top", FillMethod::Vertical, 0.25f, 1, true, {-0.5f, 0.25f}, {0.5f, 0.5f}, 0.25f},
        {"unknown origin counts as the first", FillMethod::Horizontal, 0.5f, 7, true, {-0.5f, -0.5f}, {0.0f, 0.5f}, 0.5f},
        {"half sweep from the bottom, clockwise", FillMethod::Radial360, 0.5f, 0, true, {-0.5f, -0.5f}, {0.0f, 0.5f}, 0.5f},
        {"half sweep from the bottom, anticlockwise", FillMethod::Radial360, 0.5f, 0, false, {0.0f, -0.5f}, {0.5f, 0.5f},
         0.5f},
        {"a quarter from the top, clockwise", FillMethod::Radial360, 0.25f, 2, true, {0.0f, 0.0f}, {0.5f, 0.5f}, 0.25f},
        {"an eighth from the right, anticlockwise", FillMethod::Radial360, 0.125f, 1, false, {0.0f, 0.0f}, {0.5f, 0.5f},
         0.125f},
        {"three quarters from the left, clockwise", FillMethod::Radial360, 0.75f, 3, true, {-0.5f, -0.5f}, {0.5f, 0.5f},
         0.75f},
        {"0.3 from the left, clockwise", FillMethod::Radial360, 0.3f, 3, true, {-0.5f, 0.0f}, {tip, 0.5f}, -1.0f},
        {"the whole sweep", FillMethod::Radial360, 1.0f, 0, true, {-0.5f, -0.5f}, {0.5f, 0.5f}, 1.0f},
        {"more than whole is whole", FillMethod::Vertical, 3.0f, 0, true, {-0.5f, -0.5f}, {0.5f, 0.5f}, 1.0f},
        {"no fill shows the whole quad", FillMethod::None, 0.2f, 0, true, {-0.5f, -0.5f}, {0.5f, 0.5f}, 1.0f},
    };
    for (const Case& c : cases) {
        // A new mesh for each row, so nothing carries over from the row before.
        engine::Mesh mesh;
        engine::FillQuad::Build(c.method, c.amount, c.origin, c.clockwise, mesh);
        EXPECT_TRUE(mesh.Validate().empty()) << c.what << ": " << mesh.Validate();
        EXPECT_GT(mesh.Version(), 0u) << c.what << ": marked changed, so it is drawn and culled by its bounds";
        const Box box = BoundsOf(mesh, c.what);
        EXPECT_NEAR(glm::distance(box.Low, c.low), 0.0f, 1e-5f) << c.what << ": low " << box.Low.x << ", " << box.Low.y;
        EXPECT_NEAR(glm::distance(box.High, c.high), 0.0f, 1e-5f)
            << c.what << ": high " << box.High.x << ", " << box.High.y;
        const float area = CheckedArea(mesh, c.what);
        // The negative mark skips only the area; the bounds, facing and UVs of that row are still
        // checked.
        if (c.area >= 0.0f) {
            EXPECT_NEAR(area, c.area, 1e-5f) << c.what;
        }
    }
}

TEST(FillQuad, NothingToShowLeavesNoTriangles)
{
    engine::Mesh mesh;
    // Builds a real piece first, so the mesh has something to clear when the first empty amount
    // reuses it.
    engine::FillQuad::Build(FillMethod::Radial360, 0.5f, 0, true, mesh);
    ASSERT_GT(mesh.TriangleCount(), 0u);
    // NaN is listed because every ordered comparison with it is false, so a plain test for amounts
    // at or below zero would let it through.
    for (const float amount : {0.0f, -1.0f, std::nanf("")}) {
        engine::FillQuad::Build(FillMethod::Radial360, amount, 0, true, mesh);
        EXPECT_EQ(mesh.TriangleCount(), 0u) << amount;
        EXPECT_EQ(mesh.VertexCount(), 0u) << amount << ": the earlier piece is gone";
    }
}

}  // namespace
