#include "game/level/LevelTypes.h"

#include "game/level/Conveyor.h"
#include "game/level/LevelConveyor.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelRun.h"
#include "game/level/RunnerLevelManager.h"
#include "game/level/Spawnable.h"

#include "engine/scene/ComponentRegistry.h"

namespace Tallowgate {

void RegisterLevelComponents(engine::ComponentRegistry& registry)
{
    registry.Register<Spawnable>("Spawnable");
    registry.Register<Conveyor>("Conveyor");
    registry.Register<LevelConveyor>("LevelConveyor");
    registry.Register<LevelManager>("LevelManager");
    registry.Register<LevelLoader>("LevelLoader");
    registry.Register<RunnerLevelManager>("RunnerLevelManager");
    registry.Register<LevelRun>("LevelRun");
}

}  // namespace Tallowgate
