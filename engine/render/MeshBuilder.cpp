// Primitive mesh generation. Triangles are oriented by their vertex normals as they are
// added, so each shape only has to place vertices and name its triangles.
#include "engine/render/MeshBuilder.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float k_Pi = 3.14159265358979f;
constexpr int k_MinSegments = 3;

// Appends vertices and triangles to one mesh.
class Writer {
public:
    explicit Writer(Mesh& mesh) : m_Mesh(mesh) {}

    std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv)
    {
        m_Mesh.Positions.push_back(position);
        m_Mesh.Normals.push_back(glm::normalize(normal));
        m_Mesh.UVs.push_back(glm::clamp(uv, 0.0f, 1.0f));
        return static_cast<std::uint32_t>(m_Mesh.Positions.size() - 1);
    }

    // Adds a triangle front side out: the side its vertex normals point to.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        const auto& p = m_Mesh.Positions;
        const auto& n = m_Mesh.Normals;
        const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) {
            std::swap(b, c);
        }
        m_Mesh.Indices.insert(m_Mesh.Indices.end(), {a, b, c});
    }

    // Adds a quad given by its corners in order around it.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

private:
    Mesh& m_Mesh;
};

int CheckSegments(const char* shape, int segments, int minimum)
{
    if (segments < minimum) {
        spdlog::warn("MeshBuilder::{}: {} segments is too few, using {}", shape, segments, minimum);
        return minimum;
    }
    return segments;
}

float CheckLength(const char* shape, const char* what, float value)
{
    if (!(value >= 0.0f)) {
        spdlog::warn("MeshBuilder::{}: {} {} is negative, using its size", shape, what, value);
        return std::isnan(value) ? 0.0f : -value;
    }
    return value;
}

glm::vec3 CheckSize(const char* shape, const glm::vec3& size)
{
    return {CheckLength(shape, "size x", size.x), CheckLength(shape, "size y", size.y),
            CheckLength(shape, "size z", size.z)};
}

Mesh Finish(Mesh mesh)
{
    mesh.MarkChanged();
    return mesh;
}

// The six faces of a box: outward normal, and the texture's right and up directions on it.
struct BoxFace {
    glm::vec3 Normal;
    glm::vec3 Right;
    glm::vec3 Up;
};

constexpr std::array<BoxFace, 6> k_BoxFaces{{
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards a forward-looking camera)
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
}};

float Along(const glm::vec3& axis, const glm::vec3& size)
{
    return glm::dot(glm::abs(axis), size);
}

// Offsets across a rounded-box face from one edge to the other: flat in the middle, and in
// the rounded margins spaced so that the normals turn by equal angles.
std::vector<float> RoundedFaceSteps(float half, float radius, int segments)
{
    const float flat = half - radius;
    std::vector<float> steps;
    for (int k = segments; k >= 0; --k) {
        steps.push_back(-flat - radius * std::tan(static_cast<float>(k) / static_cast<float>(segments) * k_Pi * 0.25f));
    }
    const std::size_t mirrorFrom = flat > 1e-6f ? steps.size() : steps.size() - 1;
    for (std::size_t i = mirrorFrom; i-- > 0;) {
        steps.push_back(-steps[i]);
    }
    return steps;
}

// A ring of vertices around the y axis at height y; the seam vertex is repeated for the UVs.
void Ring(Writer& w, std::vector<std::uint32_t>& out, int segments, float radius, float y,
          const glm::vec2& normalShape, float v)
{
    out.clear();
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 dir{std::sin(t * 2.0f * k_Pi), 0.0f, std::cos(t * 2.0f * k_Pi)};
        const glm::vec3 normal = dir * normalShape.x + glm::vec3(0, normalShape.y, 0);
        out.push_back(w.Vertex(dir * radius + glm::vec3(0, y, 0), normal, {t, v}));
    }
}

void Band(Writer& w, const std::vector<std::uint32_t>& low, const std::vector<std::uint32_t>& high)
{
    for (std::size_t i = 0; i + 1 < low.size(); ++i) {
        w.Quad(low[i], low[i + 1], high[i + 1], high[i]);
    }
}

// A flat disc closing a round shape at height y, facing up or down.
void Cap(Writer& w, int segments, float radius, float y, float facing)
{
    const glm::vec3 normal{0, facing, 0};
    const std::uint32_t centre = w.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::uint32_t previous = 0;
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * k_Pi;
        const glm::vec3 dir{std::sin(a), 0.0f, std::cos(a)};
        const std::uint32_t current =
            w.Vertex(dir * radius + glm::vec3(0, y, 0), normal, glm::vec2(0.5f) + 0.5f * glm::vec2(dir.x, dir.z));
        if (i > 0) {
            w.Triangle(centre, previous, current);
        }
        previous = current;
    }
}

// Rows of a round body from top to bottom: each row is a ring at a polar angle (0 at the
// top) around a centre height. Spheres have one centre, capsules two.
struct Row {
    float Polar;
    float CentreY;
};

Mesh Revolve(const std::vector<Row>& rows, float radius, float height, int segments)
{
    Mesh mesh;
    Writer w(mesh);
    std::vector<std::vector<std::uint32_t>> rings(rows.size());
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const float s = std::sin(rows[j].Polar);
        const float c = std::cos(rows[j].Polar);
        const float y = rows[j].CentreY + radius * c;
        Ring(w, rings[j], segments, radius * s, y, {s, c}, (y + height * 0.5f) / height);
    }
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        const auto& upper = rings[j];
        const auto& lower = rings[j + 1];
        for (std::size_t i = 0; i + 1 < upper.size(); ++i) {
            if (j == 0) {
                w.Triangle(upper[i], lower[i], lower[i + 1]);  // the top pole
            } else if (j + 2 == rows.size()) {
                w.Triangle(upper[i], lower[i], upper[i + 1]);  // the bottom pole
            } else {
                w.Quad(upper[i], lower[i], lower[i + 1], upper[i + 1]);
            }
        }
    }
    return Finish(std::move(mesh));
}

}  // namespace

Mesh MeshBuilder::Box(const glm::vec3& size)
{
    const glm::vec3 half = CheckSize("Box", size) * 0.5f;
    Mesh mesh;
    Writer w(mesh);
    for (const BoxFace& f : k_BoxFaces) {
        const glm::vec3 centre = f.Normal * half;
        const glm::vec3 right = f.Right * Along(f.Right, half);
        const glm::vec3 up = f.Up * Along(f.Up, half);
        const std::uint32_t a = w.Vertex(centre - right - up, f.Normal, {0, 0});
        const std::uint32_t b = w.Vertex(centre - right + up, f.Normal, {0, 1});
        const std::uint32_t c = w.Vertex(centre + right + up, f.Normal, {1, 1});
        const std::uint32_t d = w.Vertex(centre + right - up, f.Normal, {1, 0});
        w.Quad(a, b, c, d);
    }
    return Finish(std::move(mesh));
}

Mesh MeshBuilder::RoundedBox(const glm::vec3& size, float radius, int segments)
{
    const glm::vec3 half = CheckSize("RoundedBox", size) * 0.5f;
    radius = std::min(CheckLength("RoundedBox", "radius", radius), std::min({half.x, half.y, half.z}));
    if (radius <= 1e-6f) {
        return Box(size);
    }
    segments = CheckSegments("RoundedBox", segments, 1);
    const glm::vec3 inner = half - glm::vec3(radius);
    Mesh mesh;
    Writer w(mesh);
    for (const BoxFace& f : k_BoxFaces) {
        const float halfRight = Along(f.Right, half);
        const float halfUp = Along(f.Up, half);
        const std::vector<float> across = RoundedFaceSteps(halfRight, radius, segments);
        const std::vector<float> upward = RoundedFaceSteps(halfUp, radius, segments);
        const std::uint32_t first = static_cast<std::uint32_t>(mesh.Positions.size());
        for (const float v : upward) {
            for (const float u : across) {
                // Project the point of the sharp box onto the rounded surface around the inner box.
                const glm::vec3 sharp = f.Normal * half + f.Right * u + f.Up * v;
                const glm::vec3 core = glm::clamp(sharp, -inner, inner);
                const glm::vec3 normal = glm::normalize(sharp - core);
                const glm::vec2 uv{(u + halfRight) / (2.0f * halfRight), (v + halfUp) / (2.0f * halfUp)};
                w.Vertex(core + normal * radius, normal, uv);
            }
        }
        const auto columns = static_cast<std::uint32_t>(across.size());
        for (std::uint32_t row = 0; row + 1 < upward.size(); ++row) {
            for (std::uint32_t col = 0; col + 1 < columns; ++col) {
                const std::uint32_t a = first + row * columns + col;
                w.Quad(a, a + columns, a + columns + 1, a + 1);
            }
        }
    }
    return Finish(std::move(mesh));
}

Mesh MeshBuilder::ChamferedBox(const glm::vec3& size, float radius)
{
    const glm::vec3 half = CheckSize("ChamferedBox", size) * 0.5f;
    radius = std::min(CheckLength("ChamferedBox", "radius", radius), std::min({half.x, half.y, half.z}));
    if (radius <= 1e-6f) {
        return Box(size);
    }
    const glm::vec3 inner = half - glm::vec3(radius);
    Mesh mesh;
    Writer w(mesh);
    // Each face's flat part ends, at each corner of the box, in a vertex with the face's
    // normal; the bevels and corner triangles join those, so a bevel turns from one face's
    // shading to the other's as a rounding would. `at[face * 8 + corner]`, where bit `a` of
    // `corner` is set when the corner lies on the + side of axis `a`.
    std::array<std::uint32_t, 6 * 8> at{};
    const auto sideOf = [](int corner, int axis) { return ((corner >> axis) & 1) != 0 ? 1.0f : -1.0f; };
    const auto faceOf = [](int axis, float side) {
        const auto found = std::find_if(k_BoxFaces.begin(), k_BoxFaces.end(),
                                        [&](const BoxFace& f) { return f.Normal[axis] == side; });
        return static_cast<std::size_t>(found - k_BoxFaces.begin());
    };
    for (std::size_t face = 0; face < k_BoxFaces.size(); ++face) {
        const BoxFace& f = k_BoxFaces[face];
        const float halfRight = Along(f.Right, half);
        const float halfUp = Along(f.Up, half);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sides{sideOf(corner, 0), sideOf(corner, 1), sideOf(corner, 2)};
            if (glm::dot(sides, f.Normal) < 0.0f) {
                continue;  // not a corner of this face
            }
            const glm::vec3 position = sides * inner + f.Normal * radius;
            const float u = glm::dot(position, f.Right);
            const float v = glm::dot(position, f.Up);
            at[face * 8 + static_cast<std::size_t>(corner)] =
                w.Vertex(position, f.Normal, {(u + halfRight) / (2.0f * halfRight), (v + halfUp) / (2.0f * halfUp)});
        }
    }
    // The vertex at `corner` of the face across `axis` on the corner's side.
    const auto vertex = [&](int axis, int corner) {
        return at[faceOf(axis, sideOf(corner, axis)) * 8 + static_cast<std::size_t>(corner)];
    };
    const auto cornerOf = [](const glm::vec3& direction) {
        int corner = 0;
        for (int axis = 0; axis < 3; ++axis) {
            corner |= direction[axis] > 0.0f ? (1 << axis) : 0;
        }
        return static_cast<std::size_t>(corner);
    };
    for (std::size_t face = 0; face < k_BoxFaces.size(); ++face) {
        const BoxFace& f = k_BoxFaces[face];
        const auto corner = [&](const glm::vec3& direction) { return at[face * 8 + cornerOf(direction)]; };
        w.Quad(corner(f.Normal - f.Right - f.Up), corner(f.Normal - f.Right + f.Up), corner(f.Normal + f.Right + f.Up),
               corner(f.Normal + f.Right - f.Up));
    }
    // A bevel along each edge: between the faces across axes `a` and `b`, along the third.
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            const int along = 3 - a - b;
            for (int sides = 0; sides < 4; ++sides) {
                const int low = ((sides & 1) << a) | (((sides >> 1) & 1) << b);
                const int high = low | (1 << along);
                w.Quad(vertex(a, low), vertex(a, high), vertex(b, high), vertex(b, low));
            }
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        w.Triangle(vertex(0, corner), vertex(1, corner), vertex(2, corner));
    }
    return Finish(std::move(mesh));
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments)
{
    radius = CheckLength("Cylinder", "radius", radius);
    height = CheckLength("Cylinder", "height", height);
    segments = CheckSegments("Cylinder", segments, k_MinSegments);
    Mesh mesh;
    Writer w(mesh);
    std::vector<std::uint32_t> bottom;
    std::vector<std::uint32_t> top;
    Ring(w, bottom, segments, radius, -height * 0.5f, {1, 0}, 0.0f);
    Ring(w, top, segments, radius, height * 0.5f, {1, 0}, 1.0f);
    Band(w, bottom, top);
    Cap(w, segments, radius, height * 0.5f, 1.0f);
    Cap(w, segments, radius, -height * 0.5f, -1.0f);
    return Finish(std::move(mesh));
}

Mesh MeshBuilder::Cone(float radius, float height, int segments)
{
    radius = CheckLength("Cone", "radius", radius);
    height = CheckLength("Cone", "height", height);
    segments = CheckSegments("Cone", segments, k_MinSegments);
    Mesh mesh;
    Writer w(mesh);
    // The side leans in: its normal has the height outwards and the radius upwards.
    const glm::vec2 slope = glm::normalize(glm::vec2(height, radius));
    std::vector<std::uint32_t> base;
    Ring(w, base, segments, radius, -height * 0.5f, slope, 0.0f);
    for (int i = 0; i < segments; ++i) {
        // One tip vertex per side triangle, with the normal of the triangle's middle.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const glm::vec3 dir{std::sin(t * 2.0f * k_Pi), 0.0f, std::cos(t * 2.0f * k_Pi)};
        const std::uint32_t tip = w.Vertex({0, height * 0.5f, 0}, dir * slope.x + glm::vec3(0, slope.y, 0), {t, 1});
        w.Triangle(base[static_cast<std::size_t>(i)], base[static_cast<std::size_t>(i) + 1], tip);
    }
    Cap(w, segments, radius, -height * 0.5f, -1.0f);
    return Finish(std::move(mesh));
}

Mesh MeshBuilder::Sphere(float radius, int segments, int rings)
{
    radius = CheckLength("Sphere", "radius", radius);
    segments = CheckSegments("Sphere", segments, k_MinSegments);
    rings = CheckSegments("Sphere", rings, 2);
    std::vector<Row> rows;
    for (int j = 0; j <= rings; ++j) {
        rows.push_back({k_Pi * static_cast<float>(j) / static_cast<float>(rings), 0.0f});
    }
    return Revolve(rows, radius, std::max(2.0f * radius, 1e-6f), segments);
}

Mesh MeshBuilder::Capsule(float radius, float height, int segments, int rings)
{
    radius = CheckLength("Capsule", "radius", radius);
    height = CheckLength("Capsule", "height", height);
    segments = CheckSegments("Capsule", segments, k_MinSegments);
    rings = CheckSegments("Capsule", rings, 1);
    if (height < 2.0f * radius) {
        spdlog::warn("MeshBuilder::Capsule: height {} is less than two radii {}, using {}", height, radius,
                     2.0f * radius);
        height = 2.0f * radius;
    }
    const float centre = height * 0.5f - radius;
    std::vector<Row> rows;
    for (int j = 0; j <= rings; ++j) {
        rows.push_back({0.5f * k_Pi * static_cast<float>(j) / static_cast<float>(rings), centre});
    }
    // Without a straight middle the two half spheres share their equator row.
    for (int j = centre > 1e-6f ? 0 : 1; j <= rings; ++j) {
        rows.push_back({0.5f * k_Pi * (1.0f + static_cast<float>(j) / static_cast<float>(rings)), -centre});
    }
    return Revolve(rows, radius, std::max(height, 1e-6f), segments);
}

Mesh MeshBuilder::Quad(const glm::vec2& size)
{
    const glm::vec2 half{CheckLength("Quad", "width", size.x) * 0.5f, CheckLength("Quad", "height", size.y) * 0.5f};
    Mesh mesh;
    Writer w(mesh);
    const glm::vec3 normal{0, 0, -1};
    const std::uint32_t a = w.Vertex({-half.x, -half.y, 0}, normal, {0, 0});
    const std::uint32_t b = w.Vertex({-half.x, half.y, 0}, normal, {0, 1});
    const std::uint32_t c = w.Vertex({half.x, half.y, 0}, normal, {1, 1});
    const std::uint32_t d = w.Vertex({half.x, -half.y, 0}, normal, {1, 0});
    w.Quad(a, b, c, d);
    return Finish(std::move(mesh));
}

}  // namespace engine
