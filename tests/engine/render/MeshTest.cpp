// Mesh bookkeeping: validation messages, versions, identities and merging.
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::translate, glm::scale

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the bookkeeping of engine::Mesh on small meshes built in memory. The hand-made triangle
// feeds the validation and identity tests, which damage, copy or edit it. The append test joins
// two builder boxes and checks colours, winding, normals and bounds of the result.
engine::Mesh Triangle()
{
    engine::Mesh m;
    m.Positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.Indices = {0, 1, 2};
    m.MarkChanged();
    return m;
}

TEST(Mesh, ValidateNamesWhatIsWrong)
{
    struct Case {
        const char* Name;
        std::function<void(engine::Mesh&)> Break;
        const char* Expected;
    };
    // An empty string stands for a valid mesh. The other rows each break one thing, so the
    // expected text names that fault alone.
    const Case cases[] = {
        {"fine", [](engine::Mesh&) {}, ""},
        {"normals", [](engine::Mesh& m) { m.Normals = {{0, 1, 0}}; }, "normals has 1 entries for 3 positions"},
        {"uvs", [](engine::Mesh& m) { m.UVs.resize(4); }, "uvs has 4 entries for 3 positions"},
        {"colors", [](engine::Mesh& m) { m.Colors.resize(2); }, "colors has 2 entries for 3 positions"},
        {"partial", [](engine::Mesh& m) { m.Indices.push_back(0); }, "4 indices are not whole triangles"},
        {"range", [](engine::Mesh& m) { m.Indices[2] = 3; }, "index 3 at 2 is past the 3 vertices"},
    };
    for (const Case& c : cases) {
        // A fresh triangle for each row keeps one row's damage out of the next.
        engine::Mesh m = Triangle();
        c.Break(m);
        EXPECT_EQ(m.Validate(), c.Expected) << c.Name;
    }
}

TEST(Mesh, CopiesAreNewMeshesAndChangesBumpTheVersion)
{
    engine::Mesh a = Triangle();
    const engine::Mesh b = a;
    EXPECT_NE(a.Id(), b.Id());
    const std::uint64_t id = a.Id();
    const std::uint32_t version = a.Version();
    a.Positions[1].y = 3.0f;
    a.MarkChanged();
    EXPECT_EQ(a.Id(), id);
    EXPECT_GT(a.Version(), version);
    // Raising the top vertex from 1 to 3 makes y run from 0 to 3, so the centre is 1.5 only if the
    // bounds follow the edit.
    EXPECT_NEAR(a.Bounds().Center.y, 1.5f, 1e-6f);
    a = b;
    EXPECT_NE(a.Id(), id) << "an assigned mesh must not reuse the old GPU copy";
}

TEST(Mesh, AppendMovesTheOtherMeshAndKeepsItsTrianglesFront)
{
    engine::Mesh model = engine::MeshBuilder::Box({1, 1, 1});
    model.SetColor({1, 0, 0, 1});
    const engine::Mesh part = engine::MeshBuilder::Box({1, 1, 1});
    // A mirrored copy (negative x scale) must still face outwards.
    const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1), {3, 0, 0}), {-2, 1, 1});
    model.Append(part, place);
    ASSERT_EQ(model.Validate(), "");
    EXPECT_EQ(model.VertexCount(), 48u);
    // Each box has 24 vertices, so vertex 30 belongs to the appended one and vertex 3 to the
    // model.
    EXPECT_EQ(model.Colors[30], glm::vec4(1.0f)) << "the appended part gets a neutral colour";
    EXPECT_EQ(model.Colors[3], glm::vec4(1, 0, 0, 1));
    // The first box's 12 triangles take indices 0 to 35, so the appended ones start at 36.
    for (std::size_t t = 36; t < model.Indices.size(); t += 3) {
        const glm::vec3 a = model.Positions[model.Indices[t]];
        const glm::vec3 b = model.Positions[model.Indices[t + 1]];
        const glm::vec3 c = model.Positions[model.Indices[t + 2]];
        const glm::vec3 n = model.Normals[model.Indices[t]];
        // Mirroring reverses the winding, so the cross product agrees with the normal only if
        // Append also swaps the index order.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
        // The part is centred on x = 3, so an outward normal points from there towards its
        // triangle's centroid.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - glm::vec3(3, 0, 0)), 0.0f) << "normal points in";
    }
    EXPECT_NEAR(model.Bounds().Center.x, 1.75f, 1e-5f);  // from -0.5 to 3 + 1
}

}  // namespace
