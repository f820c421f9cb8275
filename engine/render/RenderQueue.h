// Turns a frame's render list into draw batches: items outside the camera's view are
// dropped, opaque items that share mesh and material become one instanced batch, items whose
// material lies on an opaque face (Material::OnSolid: labels on blocks, plates) become one
// batch per mesh and material in order of the material's stack, and see-through items are
// ordered far to near. A see-through item joins an earlier batch of its
// mesh and material when nothing drawn after that batch overlaps it on screen, since blending
// order only matters where things overlap: the plates of a bonus zone's rows draw in a few
// batches, not one each. An item is see-through when its material is, or when its tint's
// alpha is below 1: a fading cartridge blends without a material of its own, while its opaque
// siblings stay in their batch. A thing drawn so small that the coarser form of its mesh (see
// Mesh::Coarser) strays less than a quarter of a pixel draws with that one. Plain data, so
// the draw-call count of a scene is known headless too.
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
    glm::vec4 UvRect{1.0f, 1.0f, 0.0f, 0.0f};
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

    // Opaque batches, the plain (untextured) materials first, grouped by material and then mesh.
    [[nodiscard]] std::span<const DrawBatch> Opaque() const { return m_Opaque; }
    // Batches of surfaces lying on opaque faces, lowest stack first; blended, without depth order.
    [[nodiscard]] std::span<const DrawBatch> OnSolid() const { return m_OnSolid; }
    // See-through batches, far to near.
    [[nodiscard]] std::span<const DrawBatch> Transparent() const { return m_Transparent; }
    // Per-instance data of every batch, in batch order.
    [[nodiscard]] std::span<const InstanceData> Instances() const { return m_Instances; }
    // Items left out because they were outside the view.
    [[nodiscard]] std::size_t CulledCount() const { return m_Culled; }
    // Items left out because they had no mesh, no material or no triangles, or a tint so
    // faded (alpha 0) that they would not show.
    [[nodiscard]] std::size_t SkippedCount() const { return m_Skipped; }
    [[nodiscard]] std::size_t BatchCount() const
    {
        return m_Opaque.size() + m_OnSolid.size() + m_Transparent.size();
    }

    // Whether `item` draws in the on-solid pass (blended, right after the opaque items).
    [[nodiscard]] static bool IsOnSolid(const RenderItem& item) { return item.Surface->OnSolid; }
    // Whether `item` draws in the see-through pass (blended, far to near).
    [[nodiscard]] static bool IsSeeThrough(const RenderItem& item)
    {
        return !item.Surface->OnSolid && (item.Surface->Transparent || item.Color.a < 1.0f);
    }

private:
    struct OpaqueKey {
        int Stack;      // of the material, for surfaces on solid faces; 0 for opaque ones
        bool Textured;  // plain materials first, so the renderer changes shader once
        std::uint64_t MaterialId;
        std::uint64_t MeshId;
        std::uint32_t Item;
        const Mesh* Geometry;  // the item's mesh, or a coarser one of it when drawn small
    };
    struct DepthKey {
        float Depth;
        std::uint32_t Item;
        const Mesh* Geometry;
    };
    // Where a see-through batch covers the screen (normalised device x and y).
    struct ScreenRect {
        glm::vec2 Low{0.0f};
        glm::vec2 High{0.0f};
    };
    // A see-through batch while the batches are being formed.
    struct Group {
        const Mesh* Geometry;
        const Material* Surface;
        std::uint32_t FirstPlaced;  // m_Placed's size when the batch was started
        std::uint32_t Count;
    };
    // A see-through item placed in a batch, and where it covers the screen.
    struct Placed {
        std::uint32_t Group;
        ScreenRect Rect;
    };
    using Frustum = std::array<glm::vec4, 6>;

    [[nodiscard]] static Frustum FrustumOf(const Camera& camera);
    [[nodiscard]] static bool IsVisible(const Frustum& frustum, const RenderItem& item, float scale);
    // The coarsest mesh of the item's that strays less than a quarter of a pixel from it at `depth`.
    [[nodiscard]] const Mesh& DetailFor(const RenderItem& item, float scale, float depth) const;
    // The screen rectangle of a mesh's box, or the whole plane when part of it is behind the eye
    // or its bounds are unknown.
    [[nodiscard]] static ScreenRect RectOf(const glm::mat4& clipFromMesh, const Mesh& mesh);
    void Sort(const RenderList& list, const Camera& camera);
    // Batches of `keys` (sorted) into `batches`: one per run of mesh and material.
    void EmitGrouped(const RenderList& list, std::span<const OpaqueKey> keys, std::vector<DrawBatch>& batches);
    void EmitSeeThrough(const RenderList& list, const Camera& camera);
    [[nodiscard]] std::uint32_t GroupFor(const Mesh& mesh, const Material& material, const ScreenRect& rect);

    std::vector<OpaqueKey> m_OpaqueKeys;
    std::vector<OpaqueKey> m_OnSolidKeys;
    std::vector<DepthKey> m_DepthKeys;
    std::vector<Group> m_Groups;
    std::vector<Placed> m_Placed;
    std::vector<std::uint32_t> m_GroupOfKey;   // per depth key
    std::vector<std::uint32_t> m_GroupCursor;  // next free instance of each group
    std::vector<DrawBatch> m_Opaque;
    std::vector<DrawBatch> m_OnSolid;
    std::vector<DrawBatch> m_Transparent;
    std::vector<InstanceData> m_Instances;
    float m_PixelsPerUnitAtUnitDepth = 0.0f;  // of the frame's camera
    std::size_t m_Culled = 0;
    std::size_t m_Skipped = 0;
};

}  // namespace engine
