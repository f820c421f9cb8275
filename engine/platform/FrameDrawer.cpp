/*
 * Draws a frame in two passes, the 3-D scene first and the UI over it, with one GL renderer for
 * each. Create hands out a drawer only when both renderers have started, so Draw uses them without
 * a check. The light and sky are kept between frames and passed to the scene renderer on each
 * Draw; until some are loaded or set, the default ones apply.
 */
#include "engine/platform/FrameDrawer.h"

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/Content.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/World.h"
#include "engine/ui/UiGlRenderer.h"

#include <spdlog/spdlog.h>

namespace engine {

std::unique_ptr<FrameDrawer> FrameDrawer::Create()
{
    std::unique_ptr<GlRenderer> scene = GlRenderer::Create();
    std::unique_ptr<ui::UiGlRenderer> ui = ui::UiGlRenderer::Create();
    if (!scene || !ui) {
        spdlog::error("FrameDrawer: the {} renderer could not start", !scene ? "scene" : "UI");
        return nullptr;
    }
    // The constructor is private and std::make_unique cannot reach it, hence the plain new.
    return std::unique_ptr<FrameDrawer>(new FrameDrawer(std::move(scene), std::move(ui)));
}

FrameDrawer::FrameDrawer(std::unique_ptr<GlRenderer> scene, std::unique_ptr<ui::UiGlRenderer> ui)
    : m_Scene(std::move(scene)), m_Ui(std::move(ui))
{
}

// Defaulted here, where both renderer types are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
FrameDrawer::~FrameDrawer() = default;

void FrameDrawer::LoadEnvironment(const World& world)
{
    if (!world.HasContent()) {
        spdlog::warn("Render: using the default light and sky (the world has no content folder)");
        m_Environment = {};
        return;
    }
    // Only a ContentError falls back to the default; any other exception passes on to the caller.
    try {
        m_Environment = world.GetContent().GetAsset<RenderEnvironment>(RenderEnvironment::k_AssetName);
    } catch (const ContentError& e) {
        spdlog::warn("Render: using the default light and sky ({})", e.what());
        m_Environment = {};
    }
}

void FrameDrawer::Draw(World& world, glm::ivec2 drawableSize)
{
    RenderScene& renderScene = RenderScene::Of(world);
    renderScene.SetViewport(drawableSize);
    renderScene.Collect(m_List);
    if (const SceneCamera* camera = SceneCamera::Main(world)) {
        m_Scene->Render(m_List, camera->View(), m_Environment);
    } else {
        Camera fallback;
        fallback.SetViewport(drawableSize.x, drawableSize.y);
        m_Scene->Render(m_List, fallback, m_Environment);
    }
    m_UiBuilder.Build(world, m_UiList);
    m_Ui->Render(m_UiList, drawableSize);
}

}  // namespace engine
