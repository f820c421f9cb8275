// Mesh bookkeeping: validation, bounds and merging.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Keeps a mesh's arrays, bounds and version in step. Append merges another mesh, filling in
// attributes that only one side has, and ends with MarkChanged, which refits the bounds and raises
// the version. Validate only reports the first disagreement it finds and changes nothing. Code
// that edits the arrays directly, or through SetColor, has to call MarkChanged itself.
const glm::vec3 k_DefaultNormal{0.0f, 1.0f, 0.0f};
const glm::vec4 k_White{1.0f};

// Pads an optional attribute array to `count` entries once either mesh has it.
template <typename T>
void PadTo(std::vector<T>& values, std::size_t count, const T& fill)
{
    if (values.size() < count) {
        values.resize(count, fill);
    }
}

template <typename T>
std::string CheckAttribute(const char* name, const std::vector<T>& values, std::size_t positions)
{
    if (values.empty() || values.size() == positions) {
        return {};
    }
    return std::string(name) + " has " + std::to_string(values.size()) + " entries for " +
           std::to_string(positions) + " positions";
}

}  // namespace

void Mesh::MarkChanged()
{
    // Raised even for an empty mesh, so that a GPU copy of the former contents is refreshed too.
    ++m_Version;
    if (Positions.empty()) {
        m_Bounds = {};
        return;
    }
    glm::vec3 low = Positions.front();
    glm::vec3 high = Positions.front();
    for (const glm::vec3& p : Positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    m_Bounds.Center = (low + high) * 0.5f;
    m_Bounds.Low = low;
    m_Bounds.High = high;
    float radiusSquared = 0.0f;
    // The radius reaches the farthest vertex from the box's centre. For (0,0,0), (2,0,0) and
    // (0,2,0) the centre is (1,1,0) and the radius the root of 2.
    for (const glm::vec3& p : Positions) {
        const glm::vec3 d = p - m_Bounds.Center;
        radiusSquared = std::max(radiusSquared, glm::dot(d, d));
    }
    m_Bounds.Radius = std::sqrt(radiusSquared);
}

std::string Mesh::Validate() const
{
    const std::size_t n = Positions.size();
    for (const std::string& problem : {CheckAttribute("normals", Normals, n), CheckAttribute("uvs", UVs, n),
                                       CheckAttribute("colors", Colors, n)}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    if (Indices.size() % 3 != 0) {
        return std::to_string(Indices.size()) + " indices are not whole triangles";
    }
    const auto bad = std::find_if(Indices.begin(), Indices.end(), [n](std::uint32_t i) { return i >= n; });
    if (bad != Indices.end()) {
        return "index " + std::to_string(*bad) + " at " + std::to_string(bad - Indices.begin()) +
               " is past the " + std::to_string(n) + " vertices";
    }
    return {};
}

void Mesh::SetColor(const glm::vec4& color)
{
    Colors.assign(Positions.size(), color);
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform)
{
    const std::size_t base = Positions.size();
    const std::size_t total = base + other.Positions.size();
    // The inverse transpose keeps normals at right angles to their faces under uneven scaling. The
    // transform must be invertible, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const glm::vec3& p : other.Positions) {
        Positions.push_back(glm::vec3(transform * glm::vec4(p, 1.0f)));
    }
    if (!Normals.empty() || !other.Normals.empty()) {
        // Pads to base, not Positions.size(), which already counts the added vertices; otherwise
        // the other mesh's normals would land past their positions.
        PadTo(Normals, base, k_DefaultNormal);
        for (std::size_t i = 0; i < other.Positions.size(); ++i) {
            const glm::vec3 n = i < other.Normals.size() ? other.Normals[i] : k_DefaultNormal;
            Normals.push_back(glm::normalize(normalMatrix * n));
        }
    }
    if (!UVs.empty() || !other.UVs.empty()) {
        PadTo(UVs, base, glm::vec2(0.0f));
        UVs.insert(UVs.end(), other.UVs.begin(), other.UVs.end());
        // Covers the case where only this mesh has UVs: the insert added none, so the new vertices
        // get (0, 0).
        PadTo(UVs, total, glm::vec2(0.0f));
    }
    if (!Colors.empty() || !other.Colors.empty()) {
        PadTo(Colors, base, k_White);
        Colors.insert(Colors.end(), other.Colors.begin(), other.Colors.end());
        PadTo(Colors, total, k_White);
    }
    // A negative determinant means a mirror: scaling by (-1, 1, 1) gives -1, while mirroring two
    // axes gives +1 and keeps the winding.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t t = 0; t + 2 < other.Indices.size(); t += 3) {
        // A mirroring transform turns clockwise triangles anticlockwise; swap to keep them front.
        const std::uint32_t a = other.Indices[t];
        const std::uint32_t b = other.Indices[mirrored ? t + 2 : t + 1];
        const std::uint32_t c = other.Indices[mirrored ? t + 1 : t + 2];
        for (const std::uint32_t i : {a, b, c}) {
            // The added vertices follow the old ones: with 24 already here, the other mesh's index
            // 3 becomes 27.
            Indices.push_back(static_cast<std::uint32_t>(base) + i);
        }
    }
    MarkChanged();
}

}  // namespace engine
