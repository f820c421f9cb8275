/*
 * Gives a world one PointerInput system in its input phase, which takes over a new
 * UiPointerRouter.
 */
#include "engine/scene/EngineSystems.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/World.h"
#include "engine/ui/UiPointerRouter.h"

namespace engine {

void InstallEngineSystems(World& world)
{
    world.AddSystem(FramePhase::Input, std::make_unique<PointerInput>(std::make_unique<ui::UiPointerRouter>()));
}

}  // namespace engine
