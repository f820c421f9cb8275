#include "engine/scene/EngineSystems.h"

#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

void InstallEngineSystems(World& world)
{
    (void)world;  // systems are added here as the modules land
    world.AddSystem(FramePhase::Tweens, std::make_unique<TweenSystem>());
}

}  // namespace engine
