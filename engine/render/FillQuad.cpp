// Strips and sectors of the unit quad for filled world-space images.
#include "engine/render/FillQuad.h"

#include <glm/gtc/constants.hpp>  // Required for: glm::pi

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr glm::vec3 k_Facing{0.0f, 0.0f, -1.0f};  // towards a camera looking forward, as the quad

std::uint32_t AddVertex(Mesh& mesh, glm::vec2 point)
{
    mesh.Positions.emplace_back(point, 0.0f);
    mesh.Normals.push_back(k_Facing);
    mesh.UVs.push_back(point + glm::vec2(0.5f));
    return static_cast<std::uint32_t>(mesh.Positions.size() - 1);
}

// Where the ray from the centre at `angle` (radians, counter-clockwise from +x as seen) leaves
// the quad.
glm::vec2 EdgePoint(float angle)
{
    const glm::vec2 direction{std::cos(angle), std::sin(angle)};
    return 0.5f * direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

}  // namespace

void FillQuad::Build(engine::FillMethod method, float amount, int origin, bool clockwise, Mesh& mesh)
{
    mesh.Positions.clear();
    mesh.Normals.clear();
    mesh.UVs.clear();
    mesh.Colors.clear();
    mesh.Indices.clear();
    amount = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;  // NaN shows nothing
    if (method == engine::FillMethod::None) {
        BuildStrip(engine::FillMethod::Horizontal, 1.0f, 0, mesh);
    } else if (amount > 0.0f) {
        if (method == engine::FillMethod::Radial360) {
            BuildSector(amount, origin, clockwise, mesh);
        } else {
            BuildStrip(method, amount, origin, mesh);
        }
    }
    mesh.MarkChanged();
}

void FillQuad::BuildStrip(engine::FillMethod method, float amount, int origin, Mesh& mesh)
{
    glm::vec2 low{-0.5f};
    glm::vec2 high{0.5f};
    const int axis = method == engine::FillMethod::Vertical ? 1 : 0;
    if (origin == 1) {
        low[axis] = high[axis] - amount;  // from the right or the top
    } else {
        high[axis] = low[axis] + amount;
    }
    const std::uint32_t a = AddVertex(mesh, low);
    const std::uint32_t b = AddVertex(mesh, {low.x, high.y});
    const std::uint32_t c = AddVertex(mesh, high);
    const std::uint32_t d = AddVertex(mesh, {high.x, low.y});
    // Up the left side, then right: clockwise as seen from the front, as the quad itself.
    mesh.Indices.insert(mesh.Indices.end(), {a, b, c, a, c, d});
}

void FillQuad::BuildSector(float amount, int origin, bool clockwise, Mesh& mesh)
{
    constexpr float k_Quarter = glm::half_pi<float>();
    // Bottom, right, top, left, counter-clockwise from +x.
    constexpr std::array<float, 4> k_OriginAngles{-k_Quarter, 0.0f, k_Quarter, 2.0f * k_Quarter};
    const float start = k_OriginAngles[origin >= 0 && origin < 4 ? static_cast<std::size_t>(origin) : 0];
    const float turn = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 4.0f * k_Quarter;

    const std::uint32_t centre = AddVertex(mesh, glm::vec2(0.0f));
    // One slice of the fan, front side towards -z: clockwise as seen whichever way it sweeps.
    const auto slice = [&](std::uint32_t from, std::uint32_t to) {
        if (clockwise) {
            mesh.Indices.insert(mesh.Indices.end(), {centre, from, to});
        } else {
            mesh.Indices.insert(mesh.Indices.end(), {centre, to, from});
        }
    };
    std::uint32_t previous = AddVertex(mesh, EdgePoint(start));
    // Every origin is the middle of an edge, so the corners come an eighth of a turn after it
    // and then every quarter; each is written exactly.
    for (float corner = 0.5f * k_Quarter; corner < sweep; corner += k_Quarter) {
        const glm::vec2 point = EdgePoint(start + turn * corner);
        const std::uint32_t next = AddVertex(mesh, {std::copysign(0.5f, point.x), std::copysign(0.5f, point.y)});
        slice(previous, next);
        previous = next;
    }
    slice(previous, AddVertex(mesh, EdgePoint(start + turn * sweep)));
}

}  // namespace engine
