// The generated track meshes: the rectangle's and the box's vertex tables, their winding,
// and refused sizes.
#include "game/level/MeshGenerator.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <limits>
#include <stdexcept>
#include <string>

namespace {

using Tallowgate::MeshGenerator;

// One row of the expected vertex tables below; the normal is left out because it is the same for a
// whole face.
struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
};

// Each triangle's geometric normal ((b - a) × (c - a), the engine's front side) points the
// way of its vertices' normal, and all three share that normal.
void ExpectFacesPointAlongTheirNormals(const engine::Mesh& mesh)
{
    // Testing t + 2 instead of subtracting from the size keeps an empty index list from wrapping
    // around, and a leftover of one or two indices from being read past the end.
    for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        const std::uint32_t a = mesh.Indices[t];
        const std::uint32_t b = mesh.Indices[t + 1];
        const std::uint32_t c = mesh.Indices[t + 2];
        // For the rectangle's first triangle (0, 1, 2) the edges are (0, 0, 110) and (5, 0, 110);
        // their cross product is (0, 550, 0), which normalizes to straight up. Swapping two
        // indices would flip the sign.
        const glm::vec3 geometric =
            glm::normalize(glm::cross(mesh.Positions[b] - mesh.Positions[a], mesh.Positions[c] - mesh.Positions[a]));
        EXPECT_EQ(mesh.Normals[a], mesh.Normals[b]) << "triangle " << t / 3;
        EXPECT_EQ(mesh.Normals[a], mesh.Normals[c]) << "triangle " << t / 3;
        // The margin under 1 absorbs rounding. A triangle wound backwards gives about -1, and one
        // without area gives NaN, which also fails the comparison.
        EXPECT_GT(glm::dot(geometric, mesh.Normals[a]), 0.999f) << "triangle " << t / 3;
    }
}

TEST(MeshGenerator, TheRectangleSpansTheWidthAcrossAndTheLengthAlongPlusZ)
{
    const auto mesh = MeshGenerator::CreatePlanMesh("Terrain", 5.0f, 110.0f);
    // Across the width u goes from 0 to 1 whatever the width, while v carries the length itself, 0
    // to 110, so a texture repeats along the track instead of being stretched over it.
    const Vertex expected[] = {
        {{-2.5f, 0, 0}, {0, 0}}, {{-2.5f, 0, 110}, {0, 110}}, {{2.5f, 0, 110}, {1, 110}}, {{2.5f, 0, 0}, {1, 0}}};
    ASSERT_EQ(mesh->VertexCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh->Positions[i], expected[i].position) << "vertex " << i;
        EXPECT_EQ(mesh->UVs[i], expected[i].uv) << "vertex " << i;
        EXPECT_EQ(mesh->Normals[i], glm::vec3(0, 1, 0)) << "vertex " << i;
    }
    // Both triangles share the diagonal from vertex 0 to vertex 2.
    EXPECT_EQ(mesh->Indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh->Validate(), "");
    ExpectFacesPointAlongTheirNormals(*mesh);
}

TEST(MeshGenerator, TheBoxHasFourVerticesPerFaceInTheTablesOrder)
{
    // The width of 0.2 is split evenly around x = 0, while height and length start at 0: the box
    // stands on y = 0 and runs from z = 0 to 216.
    const float a = -0.1f;
    const float b = 0.1f;
    const float h = 0.2f;
    const float l = 216.0f;
    const auto mesh = MeshGenerator::CreateCubeMesh("Edge", 0.2f, l, h);
    // The faces are listed in the order their vertices have in the mesh. Corners are repeated for
    // each face because each face needs its own normal and UVs. The four long faces carry the
    // length in one UV coordinate; the back and front caps stay within 0 to 1.
    const struct {
        const char* face;
        glm::vec3 normal;
        Vertex vertices[4];
    } faces[] = {
        {"top", {0, 1, 0}, {{{a, h, 0}, {0, 0}}, {{a, h, l}, {0, l}}, {{b, h, l}, {1, l}}, {{b, h, 0}, {1, 0}}}},
        {"bottom", {0, -1, 0}, {{{a, 0, 0}, {0, 0}}, {{a, 0, l}, {0, l}}, {{b, 0, l}, {1, l}}, {{b, 0, 0}, {1, 0}}}},
        {"right", {1, 0, 0}, {{{b, h, 0}, {1, 0}}, {{b, h, l}, {1, l}}, {{b, 0, l}, {0, l}}, {{b, 0, 0}, {0, 0}}}},
        {"left", {-1, 0, 0}, {{{a, 0, 0}, {0, 0}}, {{a, 0, l}, {0, l}}, {{a, h, l}, {1, l}}, {{a, h, 0}, {1, 0}}}},
        {"back", {0, 0, -1}, {{{a, 0, 0}, {0, 1}}, {{a, h, 0}, {0, 0}}, {{b, h, 0}, {1, 0}}, {{b, 0, 0}, {1, 1}}}},
        {"front", {0, 0, 1}, {{{b, 0, l}, {0, 1}}, {{b, h, l}, {0, 0}}, {{a, h, l}, {1, 0}}, {{a, 0, l}, {1, 1}}}},
    };
    // Six faces of four vertices make 24, and two triangles of three indices per face make 36.
    // Both are asserted, since the loops and slices below would otherwise read past the end.
    ASSERT_EQ(mesh->VertexCount(), 24u);
    ASSERT_EQ(mesh->Indices.size(), 36u);
    for (std::size_t f = 0; f < 6; ++f) {
        for (std::size_t v = 0; v < 4; ++v) {
            const std::size_t i = f * 4 + v;
            EXPECT_EQ(mesh->Positions[i], faces[f].vertices[v].position) << faces[f].face << " " << v;
            EXPECT_EQ(mesh->UVs[i], faces[f].vertices[v].uv) << faces[f].face << " " << v;
            EXPECT_EQ(mesh->Normals[i], faces[f].normal) << faces[f].face << " " << v;
        }
    }
    // The bottom is the one face wound (0, 2, 1), (0, 3, 2) of its four.
    const std::vector<std::uint32_t> bottom(mesh->Indices.begin() + 6, mesh->Indices.begin() + 12);
    // The second face owns vertices 4 to 7 and indices 6 to 11, so (0, 2, 1), (0, 3, 2) becomes 4,
    // 6, 5, 4, 7, 6. Its corners run in the same order as the top's, so the usual winding would
    // make it face up.
    EXPECT_EQ(bottom, (std::vector<std::uint32_t>{4, 6, 5, 4, 7, 6}));
    const std::vector<std::uint32_t> front(mesh->Indices.end() - 6, mesh->Indices.end());
    EXPECT_EQ(front, (std::vector<std::uint32_t>{20, 21, 22, 20, 22, 23}));
    EXPECT_EQ(mesh->Validate(), "");
    ExpectFacesPointAlongTheirNormals(*mesh);
}

TEST(MeshGenerator, SizesBelowZeroOrNotFiniteAreRefusedNamingTheMesh)
{
    // NaN compares false with everything, so a check for "below zero" alone would let it through;
    // infinity passes such a check too.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float width;
        float length;
        float thickness;
        const char* what;
    } cases[] = {
        {-1.0f, 10.0f, 1.0f, "width"}, {1.0f, nan, 1.0f, "length"}, {1.0f, 10.0f, -0.5f, "thickness"},
        {inf, 10.0f, 1.0f, "width"},
    };
    // Each case has exactly one bad size, so the message has to name that one. The exception is
    // caught by hand because its text is checked, not just its type.
    for (const auto& c : cases) {
        try {
            (void)MeshGenerator::CreateCubeMesh("Edge", c.width, c.length, c.thickness);
            ADD_FAILURE() << c.what << " accepted";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'Edge'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.what), std::string::npos) << message;
        }
    }
    EXPECT_THROW((void)MeshGenerator::CreatePlanMesh("Terrain", 5.0f, -1.0f), std::invalid_argument);
    // Zero is the smallest size accepted: the mesh still gets its four vertices, all in one place.
    EXPECT_EQ(MeshGenerator::CreatePlanMesh("Empty", 0.0f, 0.0f)->VertexCount(), 4u);
}

}  // namespace
