/*
 * Builds flat and box meshes from plain sizes, without keeping any state. Each builder checks its
 * sizes first, then appends its faces one by one through a shared helper, marks the mesh as
 * changed and hands it over as a shared pointer. A bad size throws before a mesh is created.
 */
#include "game/level/MeshGenerator.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Tallowgate {

namespace {
void RequireSize(std::string_view mesh, std::string_view what, float value)
{
    // NaN compares false with 0, so the finiteness test is what catches it. Zero passes and gives
    // a mesh without extent in that direction.
    if (!std::isfinite(value) || value < 0.0f) {
        throw std::invalid_argument("mesh '" + std::string(mesh) + "': " + std::string(what) + " " +
                                    std::to_string(value) + " is not a size (0 or more)");
    }
}

// Appends one face of four vertices and its two triangles (0, 1, 2) and (0, 2, 3).
void AddFace(engine::Mesh& mesh, const glm::vec3& normal, const glm::vec3 (&positions)[4], const glm::vec2 (&uvs)[4],
             bool reversed = false)
{
    // Indices count from the vertices already present: the second face of a box starts at 4 and
    // gets 4, 5, 6 and 4, 6, 7.
    const auto first = static_cast<std::uint32_t>(mesh.Positions.size());
    for (int i = 0; i < 4; ++i) {
        mesh.Positions.push_back(positions[i]);
        mesh.Normals.push_back(normal);
        mesh.UVs.push_back(uvs[i]);
    }
    if (reversed) {
        // Swapping the last two corners of each triangle turns its winding round, while positions
        // and UVs stay as listed.
        mesh.Indices.insert(mesh.Indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    } else {
        mesh.Indices.insert(mesh.Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}
}  // namespace

std::shared_ptr<engine::Mesh> MeshGenerator::CreatePlanMesh(std::string_view name, float width, float length)
{
    RequireSize(name, "width", width);
    RequireSize(name, "length", length);
    const float a = -width * 0.5f;
    const float b = width * 0.5f;
    const float l = length;
    auto mesh = std::make_shared<engine::Mesh>();
    // u spans 0 to 1 whatever the width, but v runs to the length itself: 5 units long gives v
    // from 0 to 5.
    AddFace(*mesh, {0, 1, 0}, {{a, 0, 0}, {a, 0, l}, {b, 0, l}, {b, 0, 0}}, {{0, 0}, {0, l}, {1, l}, {1, 0}});
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<engine::Mesh> MeshGenerator::CreateCubeMesh(std::string_view name, float width, float length,
                                                            float thickness)
{
    RequireSize(name, "width", width);
    RequireSize(name, "length", length);
    RequireSize(name, "thickness", thickness);
    const float a = -width * 0.5f;
    const float b = width * 0.5f;
    const float h = thickness;
    const float l = length;
    auto mesh = std::make_shared<engine::Mesh>();
    // top and bottom: u across the width, v along the length
    AddFace(*mesh, {0, 1, 0}, {{a, h, 0}, {a, h, l}, {b, h, l}, {b, h, 0}}, {{0, 0}, {0, l}, {1, l}, {1, 0}});
    // The corners are listed in the same order as for the top, so the face has to be reversed to
    // be seen from below.
    AddFace(*mesh, {0, -1, 0}, {{a, 0, 0}, {a, 0, l}, {b, 0, l}, {b, 0, 0}}, {{0, 0}, {0, l}, {1, l}, {1, 0}}, true);
    // sides: u from 0 at the bottom to 1 at the top, v along the length
    AddFace(*mesh, {1, 0, 0}, {{b, h, 0}, {b, h, l}, {b, 0, l}, {b, 0, 0}}, {{1, 0}, {1, l}, {0, l}, {0, 0}});
    // Starts at the bottom edge where the right side starts at the top, which makes both wind
    // clockwise seen from outside without reversing.
    AddFace(*mesh, {-1, 0, 0}, {{a, 0, 0}, {a, 0, l}, {a, h, l}, {a, h, 0}}, {{0, 0}, {0, l}, {1, l}, {1, 0}});
    // ends: v from 1 at the bottom to 0 at the top
    AddFace(*mesh, {0, 0, -1}, {{a, 0, 0}, {a, h, 0}, {b, h, 0}, {b, 0, 0}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    AddFace(*mesh, {0, 0, 1}, {{b, 0, l}, {b, h, l}, {a, h, l}, {a, 0, l}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    mesh->MarkChanged();
    return mesh;
}

}  // namespace Tallowgate
