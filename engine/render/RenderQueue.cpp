// Culling, sorting and batching of a frame's render items.
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// How many batches back a see-through item looks for one of its mesh and material: enough for
// a bonus zone's rows of plates and numbers, few enough to keep the search cheap.
constexpr std::size_t k_SeeThroughLookBack = 48;
// At most this many items drawn after that batch are checked for overlap; past it the item
// starts a batch of its own.
constexpr std::size_t k_SeeThroughScan = 512;
// A coarser mesh is drawn while it strays less than this from the finer one on screen: under
// a pixel, a shape drawn without anti-aliasing moves only a few of its edge pixels, and the
// triangles saved are what the software renderer spends most of its own thread on.
constexpr float k_MaxDetailErrorPixels = 1.0f;

}  // namespace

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

bool RenderQueue::IsVisible(const Frustum& frustum, const RenderItem& item, float scale)
{
    const Mesh& mesh = *item.Geometry;
    if (mesh.Version() == 0) {
        return true;  // never marked changed, so its bounds are unknown: draw it to be safe
    }
    const glm::vec3 centre = glm::vec3(item.World * glm::vec4(mesh.Bounds().Center, 1.0f));
    const float radius = mesh.Bounds().Radius * scale;
    return std::all_of(frustum.begin(), frustum.end(), [&](const glm::vec4& plane) {
        return glm::dot(glm::vec3(plane), centre) + plane.w >= -radius;
    });
}

const Mesh& RenderQueue::DetailFor(const RenderItem& item, float scale, float depth) const
{
    const Mesh* mesh = item.Geometry;
    if (depth <= 0.0f) {
        return *mesh;
    }
    const float pixelsPerUnit = m_PixelsPerUnitAtUnitDepth * scale / depth;
    while (mesh->Coarser() != nullptr && mesh->CoarserError() * pixelsPerUnit < k_MaxDetailErrorPixels) {
        mesh = mesh->Coarser();
    }
    return *mesh;
}

void RenderQueue::Build(const RenderList& list, const Camera& camera)
{
    m_Opaque.clear();
    m_OnSolid.clear();
    m_Transparent.clear();
    m_Instances.clear();
    Sort(list, camera);
    EmitGrouped(list, m_OpaqueKeys, m_Opaque);
    EmitGrouped(list, m_OnSolidKeys, m_OnSolid);
    EmitSeeThrough(list, camera);
}

RenderQueue::ScreenRect RenderQueue::RectOf(const glm::mat4& clipFromMesh, const Mesh& mesh)
{
    const ScreenRect everywhere{glm::vec2(-std::numeric_limits<float>::max()),
                                glm::vec2(std::numeric_limits<float>::max())};
    if (mesh.Version() == 0) {
        return everywhere;  // bounds unknown
    }
    const MeshBounds& bounds = mesh.Bounds();
    ScreenRect rect{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 at{corner & 1 ? bounds.High.x : bounds.Low.x, corner & 2 ? bounds.High.y : bounds.Low.y,
                           corner & 4 ? bounds.High.z : bounds.Low.z};
        const glm::vec4 clip = clipFromMesh * glm::vec4(at, 1.0f);
        if (clip.w <= 1e-4f) {
            // A corner behind the eye: the item may cover any part of the screen.
            return everywhere;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        rect.Low = glm::min(rect.Low, ndc);
        rect.High = glm::max(rect.High, ndc);
    }
    return rect;
}

void RenderQueue::Sort(const RenderList& list, const Camera& camera)
{
    m_OpaqueKeys.clear();
    m_OnSolidKeys.clear();
    m_DepthKeys.clear();
    m_Culled = 0;
    m_Skipped = 0;
    const Frustum frustum = FrustumOf(camera);
    const glm::vec3 eye = camera.Position();
    const glm::vec3 forward = camera.Forward();
    m_PixelsPerUnitAtUnitDepth = 0.5f * static_cast<float>(camera.Viewport().y) * camera.Projection()[1][1];
    const std::span<const RenderItem> items = list.Items();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const RenderItem& item = items[i];
        if (item.Geometry == nullptr || item.Surface == nullptr || item.Geometry->TriangleCount() == 0 ||
            !(item.Color.a > 0.0f)) {
            ++m_Skipped;
            continue;
        }
        const float scale = std::max({glm::length(glm::vec3(item.World[0])), glm::length(glm::vec3(item.World[1])),
                                      glm::length(glm::vec3(item.World[2]))});
        if (!IsVisible(frustum, item, scale)) {
            ++m_Culled;
            continue;
        }
        const glm::vec3 centre = glm::vec3(item.World * glm::vec4(item.Geometry->Bounds().Center, 1.0f));
        const float depth = glm::dot(centre - eye, forward);
        const Mesh& mesh = DetailFor(item, scale, depth);
        const bool textured = item.Surface->MainTexture != nullptr;
        if (IsOnSolid(item)) {
            m_OnSolidKeys.push_back({item.Surface->Stack, textured, item.Surface->Id(), mesh.Id(), i, &mesh});
        } else if (IsSeeThrough(item)) {
            m_DepthKeys.push_back({depth, i, &mesh});
        } else {
            m_OpaqueKeys.push_back({0, textured, item.Surface->Id(), mesh.Id(), i, &mesh});
        }
    }
    // Ties keep the order the scene added the items in, so frames are reproducible.
    const auto grouped = [](const OpaqueKey& a, const OpaqueKey& b) {
        return a.Stack != b.Stack               ? a.Stack < b.Stack
               : a.Textured != b.Textured     ? b.Textured
               : a.MaterialId != b.MaterialId ? a.MaterialId < b.MaterialId
               : a.MeshId != b.MeshId         ? a.MeshId < b.MeshId
                                              : a.Item < b.Item;
    };
    std::sort(m_OpaqueKeys.begin(), m_OpaqueKeys.end(), grouped);
    std::sort(m_OnSolidKeys.begin(), m_OnSolidKeys.end(), grouped);
    std::sort(m_DepthKeys.begin(), m_DepthKeys.end(), [](const DepthKey& a, const DepthKey& b) {
        return a.Depth != b.Depth ? a.Depth > b.Depth : a.Item < b.Item;
    });
}

void RenderQueue::EmitGrouped(const RenderList& list, std::span<const OpaqueKey> keys,
                              std::vector<DrawBatch>& batches)
{
    const std::span<const RenderItem> items = list.Items();
    for (const OpaqueKey& key : keys) {
        const RenderItem& item = items[key.Item];
        const bool joins = !batches.empty() && batches.back().Geometry == key.Geometry &&
                           batches.back().Surface == item.Surface;
        if (!joins) {
            batches.push_back({key.Geometry, item.Surface, static_cast<std::uint32_t>(m_Instances.size()), 0});
        }
        ++batches.back().Count;
        m_Instances.push_back({item.World, item.Color, item.UvRect});
    }
}

std::uint32_t RenderQueue::GroupFor(const Mesh& mesh, const Material& material, const ScreenRect& rect)
{
    const auto overlaps = [&rect](const ScreenRect& other) {
        return rect.Low.x < other.High.x && other.Low.x < rect.High.x && rect.Low.y < other.High.y &&
               other.Low.y < rect.High.y;
    };
    const std::size_t oldest = m_Groups.size() > k_SeeThroughLookBack ? m_Groups.size() - k_SeeThroughLookBack : 0;
    std::size_t found = m_Groups.size();
    for (std::size_t g = m_Groups.size(); g-- > oldest;) {
        if (m_Groups[g].Geometry == &mesh && m_Groups[g].Surface == &material) {
            found = g;
            break;
        }
    }
    // Drawn with that batch, this item goes before every item of the later batches: only
    // where none of them overlaps it on screen does the blending come out the same.
    bool clear = found < m_Groups.size() &&
                 (found + 1 == m_Groups.size() || m_Placed.size() - m_Groups[found + 1].FirstPlaced <= k_SeeThroughScan);
    if (clear && found + 1 < m_Groups.size()) {
        for (std::size_t e = m_Groups[found + 1].FirstPlaced; e < m_Placed.size() && clear; ++e) {
            clear = m_Placed[e].Group <= found || !overlaps(m_Placed[e].Rect);
        }
    }
    if (!clear) {
        m_Groups.push_back({&mesh, &material, static_cast<std::uint32_t>(m_Placed.size()), 0});
        found = m_Groups.size() - 1;
    }
    m_Placed.push_back({static_cast<std::uint32_t>(found), rect});
    return static_cast<std::uint32_t>(found);
}

void RenderQueue::EmitSeeThrough(const RenderList& list, const Camera& camera)
{
    m_Groups.clear();
    m_Placed.clear();
    m_GroupOfKey.clear();
    const std::span<const RenderItem> items = list.Items();
    const glm::mat4 viewProjection = camera.ViewProjection();
    for (const DepthKey& key : m_DepthKeys) {
        const RenderItem& item = items[key.Item];
        const ScreenRect rect = RectOf(viewProjection * item.World, *key.Geometry);
        const std::uint32_t g = GroupFor(*key.Geometry, *item.Surface, rect);
        ++m_Groups[g].Count;
        m_GroupOfKey.push_back(g);
    }
    // Each batch's instances in one run, far to near within it.
    m_GroupCursor.clear();
    auto next = static_cast<std::uint32_t>(m_Instances.size());
    for (const Group& group : m_Groups) {
        m_Transparent.push_back({group.Geometry, group.Surface, next, group.Count});
        m_GroupCursor.push_back(next);
        next += group.Count;
    }
    m_Instances.resize(next);
    for (std::size_t k = 0; k < m_DepthKeys.size(); ++k) {
        const RenderItem& item = items[m_DepthKeys[k].Item];
        m_Instances[m_GroupCursor[m_GroupOfKey[k]]++] = {item.World, item.Color, item.UvRect};
    }
}

}  // namespace engine
