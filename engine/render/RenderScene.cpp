// Registration of enabled renderers and the frame's render list.
#include "engine/render/RenderScene.h"

#include "engine/render/FollowCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

// Keeps one world's mesh renderers, other sources and cameras as plain pointers, and turns the
// first two groups into a frame's render list. Nothing here owns them, so each must be taken out
// before it dies. Collect clears the list, then asks the mesh renderers and after them the
// sources. The viewport is only stored here; cameras read it when they build their view.
RenderScene& RenderScene::Of(World& world)
{
    if (RenderScene* scene = world.GetSystem<RenderScene>()) {
        return *scene;
    }
    return world.AddSystem(FramePhase::Tweens, std::make_unique<RenderScene>());
}

void RenderScene::RegisterComponents()
{
    MeshRenderer::RegisterType();
    SceneCamera::RegisterType();
    FollowCamera::RegisterType();
    TextLabel::RegisterType();
    SpriteRenderer::RegisterType();
}

void RenderScene::Collect(RenderList& list) const
{
    list.Clear();
    for (const MeshRenderer* renderer : m_Renderers) {
        renderer->Contribute(list);
    }
    for (const Source* source : m_Sources) {
        source->Contribute(list);
    }
}

void RenderScene::AddSource(const Source& source)
{
    // Without this search a source registered twice would contribute its items twice a frame.
    if (std::find(m_Sources.begin(), m_Sources.end(), &source) == m_Sources.end()) {
        m_Sources.push_back(&source);
    }
}

void RenderScene::RemoveSource(const Source& source)
{
    std::erase(m_Sources, &source);
}

void RenderScene::Add(MeshRenderer& renderer)
{
    renderer.m_SceneIndex = m_Renderers.size();
    m_Renderers.push_back(&renderer);
}

void RenderScene::Remove(MeshRenderer& renderer)
{
    // The stored index may be stale after an earlier removal, so the slot must also point back at
    // this renderer.
    const std::size_t index = renderer.m_SceneIndex;
    if (index >= m_Renderers.size() || m_Renderers[index] != &renderer) {
        return;  // not registered
    }
    // Swap with the last so that removal stays cheap with thousands of bullets.
    m_Renderers[index] = m_Renderers.back();
    // Removing A from A, B, C puts C in slot 0 and must set its index to 0, or C could not be
    // removed later.
    m_Renderers[index]->m_SceneIndex = index;
    m_Renderers.pop_back();
}

void RenderScene::SetViewport(glm::ivec2 size)
{
    // Both sides of m_Viewport thus stay positive.
    if (size.x <= 0 || size.y <= 0) {
        spdlog::warn("RenderScene: viewport {} x {} is empty, keeping {} x {}", size.x, size.y, m_Viewport.x,
                     m_Viewport.y);
        return;
    }
    m_Viewport = size;
}

void RenderScene::AddCamera(SceneCamera& camera)
{
    m_Cameras.push_back(&camera);
}

void RenderScene::RemoveCamera(SceneCamera& camera)
{
    std::erase(m_Cameras, &camera);  // few cameras: keeping their order matters more than speed
}

}  // namespace engine
