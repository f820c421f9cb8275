// One frame of the game on screen, the way the window shows it: the world's render scene at
// the drawable size through its main camera (a default camera when the scene has none), then
// the UI canvases over it. The window loop and the drawing benchmarks both draw through this,
// so a benchmark measures the frame the player sees.
#pragma once

#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderList.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiDrawListBuilder.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class GlRenderer;
class World;

namespace ui {
class UiGlRenderer;
}

class FrameDrawer {
public:
    // A drawer for the current GL context; none (logged) when a renderer cannot start.
    [[nodiscard]] static std::unique_ptr<FrameDrawer> Create();
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // The light and sky: the content's "Environment" asset, or the default one (with a
    // warning naming why) when the world has no content or the asset does not load.
    void LoadEnvironment(const World& world);
    void SetEnvironment(const RenderEnvironment& environment) { m_Environment = environment; }

    // Draws the 3-D pass, then the UI pass, into the bound framebuffer of `drawableSize`.
    void Draw(World& world, glm::ivec2 drawableSize);

    // What the last frame drew (benchmarks count it).
    [[nodiscard]] const GlRenderer& SceneRenderer() const { return *m_Scene; }
    [[nodiscard]] const ui::UiGlRenderer& UiRenderer() const { return *m_Ui; }
    [[nodiscard]] const RenderList& List() const { return m_List; }

private:
    FrameDrawer(std::unique_ptr<GlRenderer> scene, std::unique_ptr<ui::UiGlRenderer> ui);

    std::unique_ptr<GlRenderer> m_Scene;
    std::unique_ptr<ui::UiGlRenderer> m_Ui;
    RenderEnvironment m_Environment;
    RenderList m_List;
    ui::UiDrawList m_UiList;
    ui::UiDrawListBuilder m_UiBuilder;
};

}  // namespace engine
