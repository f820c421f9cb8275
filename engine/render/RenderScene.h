// The renderers of one world that are active and enabled, and the render list they make
// each frame. The world holds it among its systems, so it lives exactly as long as the
// world; it has no work of its own in the frame (drawing happens after Tick, with a window).
#pragma once

#include "engine/render/RenderList.h"
#include "engine/scene/FrameSystem.h"

#include <vector>

namespace engine {

class MeshRenderer;

class RenderScene final : public FrameSystem {
public:
    // The render scene of `world`, added to it on first use.
    [[nodiscard]] static RenderScene& Of(World& world);

    void Step(World&) override {}

    // Fills `list` (after clearing it) with every registered renderer that has something to draw.
    void Collect(RenderList& list) const;
    // How many renderers are active and enabled.
    [[nodiscard]] std::size_t RendererCount() const { return m_Renderers.size(); }

private:
    friend class MeshRenderer;
    // Called by renderers from OnEnable and OnDisable.
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);

    std::vector<MeshRenderer*> m_Renderers;  // each one between its OnEnable and OnDisable
};

}  // namespace engine
