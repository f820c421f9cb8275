#include "engine/scene/EngineSystems.h"

#include "engine/scene/World.h"

namespace engine {

void InstallEngineSystems(World& world)
{
    (void)world;  // systems are added here as the modules land
}

}  // namespace engine
