// The renderers and cameras of one world that are active and enabled, the screen size the
// cameras project onto, and the render list the renderers make each frame. The world holds it among its systems, so it lives exactly as long as the
// world; it has no work of its own in the frame (drawing happens after Tick, with a window).
#pragma once

#include "engine/render/RenderList.h"
#include "engine/scene/FrameSystem.h"

#include <vector>

namespace engine {

class MeshRenderer;
class SceneCamera;

class RenderScene final : public FrameSystem {
public:
    // Anything besides mesh renderers that adds items to the frame's list (text labels,
    // sprites); it registers itself between its OnEnable and OnDisable.
    class Source {
    public:
        virtual ~Source() = default;
        // Adds what it draws this frame to `list`.
        virtual void Contribute(RenderList& list) const = 0;
    };

    // The render scene of `world`, added to it on first use.
    [[nodiscard]] static RenderScene& Of(World& world);
    // Makes "MeshRenderer", "SceneCamera", "FollowCamera", "TextLabel" and "SpriteRenderer"
    // known to templates and clones
    // (idempotent; the engine calls it with its other component types).
    static void RegisterComponents();

    void Step(World&) override {}

    // Fills `list` (after clearing it) with every registered renderer that has something to draw.
    void Collect(RenderList& list) const;
    // How many renderers are active and enabled.
    [[nodiscard]] std::size_t RendererCount() const { return m_Renderers.size(); }
    // How many other sources are registered.
    [[nodiscard]] std::size_t SourceCount() const { return m_Sources.size(); }
    // Registers a source (again is harmless) and unregisters it.
    void AddSource(const Source& source);
    void RemoveSource(const Source& source);

    // The earliest enabled camera still enabled; null when there is none.
    [[nodiscard]] SceneCamera* MainCamera() const { return m_Cameras.empty() ? nullptr : m_Cameras.front(); }
    // The screen size in pixels that cameras project onto (the window's, set by the app on
    // start and resize; a portrait phone screen until then).
    [[nodiscard]] glm::ivec2 Viewport() const { return m_Viewport; }
    void SetViewport(glm::ivec2 size);

private:
    friend class MeshRenderer;
    friend class SceneCamera;
    // Called by renderers and cameras from OnEnable and OnDisable.
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void AddCamera(SceneCamera& camera);
    void RemoveCamera(SceneCamera& camera);

    std::vector<MeshRenderer*> m_Renderers;  // each one between its OnEnable and OnDisable
    std::vector<SceneCamera*> m_Cameras;     // in the order they were enabled
    std::vector<const Source*> m_Sources;    // in the order they were enabled
    glm::ivec2 m_Viewport{540, 960};
};

}  // namespace engine
