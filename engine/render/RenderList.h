// What the scene hands the renderer each frame: one item per thing to draw, as plain data,
// so it is built the same with or without a window. Items point at meshes and materials
// that must stay alive until the frame is drawn (the scene rebuilds the list every frame).
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>  // Required for: glm::mat4

#include <span>
#include <vector>

namespace engine {

struct RenderItem {
    const Mesh* Geometry = nullptr;
    const Material* Surface = nullptr;
    glm::mat4 World{1.0f};
    glm::vec4 Color{1.0f};  // this item's tint; multiplies the material colour
    // The part of the material's texture the mesh's UVs map onto: scale xy, offset zw (a
    // glyph of a label's page); the whole texture by default.
    glm::vec4 UvRect{1.0f, 1.0f, 0.0f, 0.0f};
};

class RenderList {
public:
    // Forgets the items but keeps the memory, so a steady scene allocates nothing per frame.
    void Clear() { m_Items.clear(); }
    void Reserve(std::size_t count) { m_Items.reserve(count); }
    // Adds one thing to draw with its world matrix and optional tint.
    void Add(const Mesh& mesh, const Material& material, const glm::mat4& world, const glm::vec4& color = glm::vec4(1.0f),
             const glm::vec4& uvRect = glm::vec4(1.0f, 1.0f, 0.0f, 0.0f))
    {
        m_Items.push_back({&mesh, &material, world, color, uvRect});
    }

    [[nodiscard]] std::span<const RenderItem> Items() const { return m_Items; }
    [[nodiscard]] std::size_t Size() const { return m_Items.size(); }
    [[nodiscard]] bool Empty() const { return m_Items.empty(); }

private:
    std::vector<RenderItem> m_Items;
};

}  // namespace engine
