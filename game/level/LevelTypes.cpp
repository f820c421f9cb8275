#include "game/level/LevelTypes.h"

#include "game/level/Conveyor.h"
#include "game/level/LevelConveyor.h"
#include "game/level/LevelHost.h"
#include "game/level/Spawnable.h"

#include "engine/scene/ComponentRegistry.h"

namespace Tallowgate {

void RegisterLevelComponents(engine::ComponentRegistry& registry)
{
    registry.Register<Spawnable>("Spawnable");
    registry.Register<Conveyor>("Conveyor");
    registry.Register<LevelConveyor>("LevelConveyor");
    registry.Register<LevelHost>("LevelHost");
}

}  // namespace Tallowgate
