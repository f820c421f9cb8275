/*
 * Runs the input step of a world and finds its input system.
 */
#include "engine/input/PointerInput.h"

#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace engine {

PointerInput* PointerInput::Of(const World& world)
{
    auto* input = world.GetSystem<PointerInput>();
    if (!input) {
        spdlog::warn("PointerInput::Of: this world has no input system (no systems installer was set before it was made)");
    }
    return input;
}

void PointerInput::Step(World& world)
{
    // Must precede Route, so that the router sees this frame's events.
    m_Pointer.BeginFrame();
    if (m_Router) {
        m_Router->Route(world, m_Pointer);
    }
}

}  // namespace engine
