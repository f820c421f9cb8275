// A triangle mesh as plain data: positions, normals, UVs, optional vertex colours and
// triangles. Front faces run clockwise as seen (left-handed world), so for every triangle
// (a, b, c) the cross product (b - a) x (c - a) points out of the surface.
#pragma once

#include "engine/core/RenderId.h"

#include <glm/glm.hpp>  // Required for: vertex attributes and matrices

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sphere and a box around every vertex of a mesh, in the mesh's own space (for culling and
// for telling whether two see-through things overlap on screen).
struct MeshBounds {
    glm::vec3 Center{0.0f};
    float Radius = 0.0f;
    glm::vec3 Low{0.0f};
    glm::vec3 High{0.0f};
};

class Mesh {
public:
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;    // empty, or one per position
    std::vector<glm::vec2> UVs;        // empty, or one per position; (0, 0) is the image's bottom left
    std::vector<glm::vec4> Colors;     // empty, or one per position; multiplies the material colour
    std::vector<std::uint32_t> Indices;  // three per triangle

    // Identity for the GPU caches; a copy is a different mesh.
    [[nodiscard]] std::uint64_t Id() const { return m_Id.Value(); }
    // Grows every time MarkChanged is called, so the GPU copy knows to refresh.
    [[nodiscard]] std::uint32_t Version() const { return m_Version; }
    // Bounds as of the last MarkChanged.
    [[nodiscard]] const MeshBounds& Bounds() const { return m_Bounds; }
    [[nodiscard]] std::size_t VertexCount() const { return Positions.size(); }
    [[nodiscard]] std::size_t TriangleCount() const { return Indices.size() / 3; }

    // A coarser mesh of the same shape for when this one is drawn small, and how far (in this
    // mesh's units) its surface strays from this one's at most: the renderer draws the coarser
    // one while that distance covers less than a quarter of a pixel, so a far row of rounded blocks
    // costs a fraction of the triangles and looks the same.
    void SetCoarser(std::shared_ptr<const Mesh> coarser, float error)
    {
        m_Coarser = std::move(coarser);
        m_CoarserError = error;
    }
    [[nodiscard]] const Mesh* Coarser() const { return m_Coarser.get(); }
    [[nodiscard]] float CoarserError() const { return m_CoarserError; }

    // Call after editing the arrays: recomputes the bounds and bumps the version.
    void MarkChanged();
    // Empty when the arrays agree with each other; otherwise what is wrong (sizes, indices).
    [[nodiscard]] std::string Validate() const;
    // Gives every vertex the same colour.
    void SetColor(const glm::vec4& color);
    // Adds another mesh, moved by `transform`, to this one (to merge the primitives of a
    // model into one draw). Missing attributes get neutral defaults on either side.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));

private:
    RenderId m_Id;
    std::uint32_t m_Version = 0;
    MeshBounds m_Bounds;
    std::shared_ptr<const Mesh> m_Coarser;
    float m_CoarserError = 0.0f;
};

}  // namespace engine
