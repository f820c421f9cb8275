// Turns a frame's render list into draw batches: items outside the camera's view are
// dropped, opaque items that share mesh and material become one instanced batch, and
// see-through items are ordered far to near (neighbours that share mesh and material still
// share a batch). An item is see-through when its material is, or when its tint's alpha is
// below 1: a fading cartridge blends without a material of its own, while its opaque
// siblings stay in their batch. Plain data, so the draw-call count of a scene is known
// headless too.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"

#include <array>
#include <span>
#include <vector>

namespace engine {

// What one instance of a batch needs on the GPU.
struct InstanceData {
    glm::mat4 World{1.0f};
    glm::vec4 Color{1.0f};
};

// One instanced draw: `Count` instances starting at `First` in RenderQueue::Instances().
struct DrawBatch {
    const Mesh* Geometry = nullptr;
    const Material* Surface = nullptr;
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
};

class RenderQueue {
public:
    // Rebuilds the batches for this frame; keeps its memory between frames.
    void Build(const RenderList& list, const Camera& camera);

    // Opaque batches, grouped by material and then mesh.
    [[nodiscard]] std::span<const DrawBatch> Opaque() const { return m_Opaque; }
    // See-through batches, far to near.
    [[nodiscard]] std::span<const DrawBatch> Transparent() const { return m_Transparent; }
    // Per-instance data of every batch, in batch order.
    [[nodiscard]] std::span<const InstanceData> Instances() const { return m_Instances; }
    // Items left out because they were outside the view.
    [[nodiscard]] std::size_t CulledCount() const { return m_Culled; }
    // Items left out because they had no mesh, no material or no triangles, or a tint so
    // faded (alpha 0) that they would not show.
    [[nodiscard]] std::size_t SkippedCount() const { return m_Skipped; }
    [[nodiscard]] std::size_t BatchCount() const { return m_Opaque.size() + m_Transparent.size(); }

    // Whether `item` draws in the see-through pass (blended, far to near).
    [[nodiscard]] static bool IsSeeThrough(const RenderItem& item)
    {
        return item.Surface->Transparent || item.Color.a < 1.0f;
    }

private:
    struct OpaqueKey {
        std::uint64_t MaterialId;
        std::uint64_t MeshId;
        std::uint32_t Item;
    };
    struct DepthKey {
        float Depth;
        std::uint32_t Item;
    };
    using Frustum = std::array<glm::vec4, 6>;

    [[nodiscard]] static Frustum FrustumOf(const Camera& camera);
    [[nodiscard]] static bool IsVisible(const Frustum& frustum, const RenderItem& item);
    void Sort(const RenderList& list, const Camera& camera);
    template <typename Key>
    void Emit(const RenderList& list, const std::vector<Key>& keys, std::vector<DrawBatch>& batches);

    std::vector<OpaqueKey> m_OpaqueKeys;
    std::vector<DepthKey> m_DepthKeys;
    std::vector<DrawBatch> m_Opaque;
    std::vector<DrawBatch> m_Transparent;
    std::vector<InstanceData> m_Instances;
    std::size_t m_Culled = 0;
    std::size_t m_Skipped = 0;
};

}  // namespace engine
