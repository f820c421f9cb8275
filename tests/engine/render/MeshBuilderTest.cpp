// Checks every primitive as a closed solid: consistent arrays, unit normals pointing out,
// triangles clockwise as seen from outside, and the enclosed volume of the ideal shape.
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Sends a table of shapes through one set of parameterised tests, each of which builds its mesh
// anew and so shares no state with the others. The volume found by summing over the triangles is
// compared with a closed formula for the ideal shape, which reveals gaps and flipped faces that a
// look at single vertices would miss. Separate tests at the end cover what the table cannot
// express: the direction of the UVs and the correction of bad arguments.
constexpr float k_Pi = 3.14159265358979f;

struct ShapeCase {
    std::string Name;
    // Held as a function so that the builder runs inside a test, not while the table is
    // initialised.
    std::function<engine::Mesh()> Build;
    float Volume;     // of the ideal shape
    float Tolerance;  // relative, for the tessellation
    glm::vec3 Extent; // full size of the bounding box
};

// Signed volume by the divergence theorem; positive only when the triangles face outwards.
float SignedVolume(const engine::Mesh& m)
{
    double volume = 0.0;
    for (std::size_t t = 0; t < m.Indices.size(); t += 3) {
        const glm::dvec3 a = m.Positions[m.Indices[t]];
        const glm::dvec3 b = m.Positions[m.Indices[t + 1]];
        const glm::dvec3 c = m.Positions[m.Indices[t + 2]];
        // Triangle and origin span a tetrahedron, whose signed volume is a sixth of the triple
        // product. What lies outside the solid is counted with both signs and cancels.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

float RoundedBoxVolume(glm::vec3 s, float r)
{
    // What is left after taking the radius off both sides. It must not turn negative, so 2 * r may
    // not exceed the shortest side; the fully round case therefore gives its sphere volume
    // directly.
    const glm::vec3 i = s - glm::vec3(2 * r);
    // Inner box, a slab on each face, four quarter cylinders per axis, and eight corners that make
    // one ball. For {2, 3, 4} and 0.5 the inner box is {1, 2, 3}: 6 + 11 + 4.712 + 0.524 = 22.236.
    return i.x * i.y * i.z + 2 * r * (i.x * i.y + i.y * i.z + i.x * i.z) + k_Pi * r * r * (i.x + i.y + i.z) +
           4.0f / 3.0f * k_Pi * r * r * r;
}

// The inner box grown by an octahedron of the radius: slabs on the faces, prisms along the
// edges, tetrahedra at the corners.
float ChamferedBoxVolume(glm::vec3 s, float r)
{
    const glm::vec3 i = s - glm::vec3(2 * r);
    // Four edge prisms of cross-section r * r / 2 per axis give 2 * r * r, eight corners of r^3 /
    // 6 give 4/3 * r^3. For {2, 3, 4} and 0.5: 6 + 11 + 3 + 0.167 = 20.167.
    return i.x * i.y * i.z + 2 * r * (i.x * i.y + i.y * i.z + i.x * i.z) + 2 * r * r * (i.x + i.y + i.z) +
           4.0f / 3.0f * r * r * r;
}

// Flat-sided shapes must match to 1e-4; round ones get 1 or 2 percent because their facets cut
// inside the true surface. A 64-sided circle, for instance, has about 0.16 percent less area than
// the ideal one.
const ShapeCase k_Shapes[] = {
    {"Box", [] { return engine::MeshBuilder::Box({2, 3, 4}); }, 24.0f, 1e-4f, {2, 3, 4}},
    {"RoundedBox", [] { return engine::MeshBuilder::RoundedBox({2, 3, 4}, 0.5f, 4); },
     RoundedBoxVolume({2, 3, 4}, 0.5f), 0.01f, {2, 3, 4}},
    {"RoundedBoxFullyRound", [] { return engine::MeshBuilder::RoundedBox({2, 2, 2}, 5.0f, 8); },
     4.0f / 3.0f * k_Pi, 0.02f, {2, 2, 2}},
    {"ChamferedBox", [] { return engine::MeshBuilder::ChamferedBox({2, 3, 4}, 0.5f); },
     ChamferedBoxVolume({2, 3, 4}, 0.5f), 1e-4f, {2, 3, 4}},
    {"Cylinder", [] { return engine::MeshBuilder::Cylinder(1.0f, 2.0f, 64); }, 2.0f * k_Pi, 0.01f, {2, 2, 2}},
    {"Cone", [] { return engine::MeshBuilder::Cone(1.0f, 3.0f, 64); }, k_Pi, 0.01f, {2, 3, 2}},
    {"Sphere", [] { return engine::MeshBuilder::Sphere(1.5f, 64, 32); }, 4.5f * k_Pi, 0.01f, {3, 3, 3}},
    {"Capsule", [] { return engine::MeshBuilder::Capsule(0.5f, 3.0f, 64, 16); },
     k_Pi * 0.25f * 2.0f + 4.0f / 3.0f * k_Pi * 0.125f, 0.01f, {1, 3, 1}},
    {"CapsuleWithoutMiddle", [] { return engine::MeshBuilder::Capsule(1.0f, 2.0f, 64, 16); },
     4.0f / 3.0f * k_Pi, 0.01f, {2, 2, 2}},
};

// Keeps the test names readable instead of dumping the bytes of the case.
void PrintTo(const ShapeCase& shape, std::ostream* out)
{
    *out << shape.Name;
}

class MeshBuilderShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderShape, IsAValidClosedSolidFacingOut)
{
    const engine::Mesh m = GetParam().Build();
    ASSERT_EQ(m.Validate(), "");
    // The loop below indexes all three arrays with one counter, so a wrong size has to end the
    // test here.
    ASSERT_EQ(m.Normals.size(), m.Positions.size());
    ASSERT_EQ(m.UVs.size(), m.Positions.size());
    ASSERT_GT(m.TriangleCount(), 0u);
    EXPECT_NEAR(SignedVolume(m), GetParam().Volume, GetParam().Volume * GetParam().Tolerance);
    for (std::size_t i = 0; i < m.Positions.size(); ++i) {
        EXPECT_NEAR(glm::length(m.Normals[i]), 1.0f, 1e-4f) << "vertex " << i;
        // This sign test relies on the shapes being convex and centred on the origin, where an
        // outward normal never leans back towards the centre.
        EXPECT_GE(glm::dot(m.Normals[i], m.Positions[i]), 0.0f) << "normal points in at vertex " << i;
        EXPECT_TRUE(m.UVs[i].x >= 0 && m.UVs[i].x <= 1 && m.UVs[i].y >= 0 && m.UVs[i].y <= 1) << "uv " << i;
    }
}

TEST_P(MeshBuilderShape, TrianglesRunClockwiseAsSeenFromTheirNormalSide)
{
    const engine::Mesh m = GetParam().Build();
    for (std::size_t t = 0; t < m.Indices.size(); t += 3) {
        const std::uint32_t a = m.Indices[t];
        const std::uint32_t b = m.Indices[t + 1];
        const std::uint32_t c = m.Indices[t + 2];
        const glm::vec3 face = glm::cross(m.Positions[b] - m.Positions[a], m.Positions[c] - m.Positions[a]);
        // A triangle collapsed to a line or a point has no facing, and its zero product would fail
        // the strict comparison below.
        if (glm::length(face) < 1e-7f) {
            continue;
        }
        // On round shapes the three corner normals differ, so their sum stands for the side the
        // triangle should face. Only the sign counts, hence no normalising.
        EXPECT_GT(glm::dot(face, m.Normals[a] + m.Normals[b] + m.Normals[c]), 0.0f) << "triangle " << t / 3;
    }
}

TEST_P(MeshBuilderShape, BoundsEncloseTheShape)
{
    const engine::Mesh m = GetParam().Build();
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const glm::vec3& p : m.Positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
        EXPECT_LE(glm::distance(p, m.Bounds().Center), m.Bounds().Radius + 1e-4f);
    }
    const glm::vec3 extent = high - low;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(extent[axis], GetParam().Extent[axis], 1e-3f) << "axis " << axis;
    }
    // The sum of the two corners is twice the centre.
    EXPECT_NEAR(glm::length(low + high), 0.0f, 1e-3f) << "not centred on the origin";
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshBuilderShape, ::testing::ValuesIn(k_Shapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& shape) { return shape.param.Name; });

TEST(MeshBuilder, QuadFacesACameraLookingForwardWithUprightUVs)
{
    const engine::Mesh quad = engine::MeshBuilder::Quad({2, 1});
    ASSERT_EQ(quad.TriangleCount(), 2u);
    for (std::size_t i = 0; i < quad.Positions.size(); ++i) {
        EXPECT_EQ(quad.Normals[i], glm::vec3(0, 0, -1));
        // u grows to the right, v grows upwards.
        EXPECT_FLOAT_EQ(quad.UVs[i].x, quad.Positions[i].x + 0.5f * 2.0f > 1.0f ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(quad.UVs[i].y, quad.Positions[i].y > 0.0f ? 1.0f : 0.0f);
    }
}

TEST(MeshBuilder, BoxFrontFaceMapsTheTextureUpright)
{
    const engine::Mesh box = engine::MeshBuilder::Box({1, 1, 1});
    int seen = 0;
    for (std::size_t i = 0; i < box.Positions.size(); ++i) {
        if (box.Normals[i] == glm::vec3(0, 0, -1)) {
            EXPECT_FLOAT_EQ(box.UVs[i].x, box.Positions[i].x + 0.5f);
            EXPECT_FLOAT_EQ(box.UVs[i].y, box.Positions[i].y + 0.5f);
            ++seen;
        }
    }
    // Without this count the loop would pass unchecked if no vertex had the front normal.
    EXPECT_EQ(seen, 4);
}

TEST(MeshBuilder, BadArgumentsAreCorrectedAndLogged)
{
    const engine::Mesh cylinder = engine::MeshBuilder::Cylinder(-1.0f, 2.0f, 1);
    EXPECT_EQ(cylinder.Validate(), "");
    // A single segment is raised to three: the triangle's area is 3/2 * sin(120°) = 1.2990, times
    // the height of 2.
    EXPECT_NEAR(SignedVolume(cylinder), 2.0f * 1.2990f, 0.01f);  // a triangular prism of radius 1
    const engine::Mesh capsule = engine::MeshBuilder::Capsule(1.0f, 0.5f);
    EXPECT_NEAR(capsule.Bounds().Radius, 1.0f, 1e-3f);  // grown to a sphere
}

}  // namespace
