// Culling, sorting and batching of a frame's render items.
#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

RenderQueue::Frustum RenderQueue::FrustumOf(const Camera& camera)
{
    // Planes of the clip volume -w <= x, y, z <= w, read off the rows of the matrix.
    const glm::mat4 m = camera.ViewProjection();
    const glm::vec4 rowX{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 rowY{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 rowZ{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 rowW{m[0][3], m[1][3], m[2][3], m[3][3]};
    Frustum planes{rowW + rowX, rowW - rowX, rowW + rowY, rowW - rowY, rowW + rowZ, rowW - rowZ};
    for (glm::vec4& plane : planes) {
        plane /= glm::length(glm::vec3(plane));
    }
    return planes;
}

bool RenderQueue::IsVisible(const Frustum& frustum, const RenderItem& item)
{
    const Mesh& mesh = *item.Geometry;
    if (mesh.Version() == 0) {
        return true;  // never marked changed, so its bounds are unknown: draw it to be safe
    }
    const glm::vec3 centre = glm::vec3(item.World * glm::vec4(mesh.Bounds().Center, 1.0f));
    const float scale = std::max({glm::length(glm::vec3(item.World[0])), glm::length(glm::vec3(item.World[1])),
                                  glm::length(glm::vec3(item.World[2]))});
    const float radius = mesh.Bounds().Radius * scale;
    return std::all_of(frustum.begin(), frustum.end(), [&](const glm::vec4& plane) {
        return glm::dot(glm::vec3(plane), centre) + plane.w >= -radius;
    });
}

void RenderQueue::Build(const RenderList& list, const Camera& camera)
{
    m_Opaque.clear();
    m_Transparent.clear();
    m_Instances.clear();
    Sort(list, camera);
    Emit(list, m_OpaqueKeys, m_Opaque);
    Emit(list, m_DepthKeys, m_Transparent);
}

void RenderQueue::Sort(const RenderList& list, const Camera& camera)
{
    m_OpaqueKeys.clear();
    m_DepthKeys.clear();
    m_Culled = 0;
    m_Skipped = 0;
    const Frustum frustum = FrustumOf(camera);
    const glm::vec3 eye = camera.Position();
    const glm::vec3 forward = camera.Forward();
    const std::span<const RenderItem> items = list.Items();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const RenderItem& item = items[i];
        if (item.Geometry == nullptr || item.Surface == nullptr || item.Geometry->TriangleCount() == 0 ||
            !(item.Color.a > 0.0f)) {
            ++m_Skipped;
        } else if (!IsVisible(frustum, item)) {
            ++m_Culled;
        } else if (IsSeeThrough(item)) {
            const glm::vec3 centre = glm::vec3(item.World * glm::vec4(item.Geometry->Bounds().Center, 1.0f));
            m_DepthKeys.push_back({glm::dot(centre - eye, forward), i});
        } else {
            m_OpaqueKeys.push_back({item.Surface->Id(), item.Geometry->Id(), i});
        }
    }
    // Ties keep the order the scene added the items in, so frames are reproducible.
    std::sort(m_OpaqueKeys.begin(), m_OpaqueKeys.end(), [](const OpaqueKey& a, const OpaqueKey& b) {
        return a.MaterialId != b.MaterialId ? a.MaterialId < b.MaterialId
               : a.MeshId != b.MeshId       ? a.MeshId < b.MeshId
                                            : a.Item < b.Item;
    });
    std::sort(m_DepthKeys.begin(), m_DepthKeys.end(), [](const DepthKey& a, const DepthKey& b) {
        return a.Depth != b.Depth ? a.Depth > b.Depth : a.Item < b.Item;
    });
}

template <typename Key>
void RenderQueue::Emit(const RenderList& list, const std::vector<Key>& keys, std::vector<DrawBatch>& batches)
{
    const std::span<const RenderItem> items = list.Items();
    for (const Key& key : keys) {
        const RenderItem& item = items[key.Item];
        const bool joins = !batches.empty() && batches.back().Geometry == item.Geometry &&
                           batches.back().Surface == item.Surface;
        if (!joins) {
            batches.push_back({item.Geometry, item.Surface, static_cast<std::uint32_t>(m_Instances.size()), 0});
        }
        ++batches.back().Count;
        m_Instances.push_back({item.World, item.Color});
    }
}

}  // namespace engine
