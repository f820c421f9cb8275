/*
 * Gives the registry a text name for each of the level's component classes, from track pieces to
 * the managers and LevelRun. It is a single function without state of its own; what it enters
 * lives in the registry passed in. Every registered class has its own include above, so a new
 * component needs both an include and a line here.
 */
#include "game/level/LevelTypes.h"

#include "game/level/BonusObstacle.h"
#include "game/level/BonusZone.h"
#include "game/level/Collectable.h"
#include "game/level/Conveyor.h"
#include "game/level/DoubleGates.h"
#include "game/level/FinishLine.h"
#include "game/level/FunctionalGate.h"
#include "game/level/Gate.h"
#include "game/level/LevelConveyor.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelPrizeZone.h"
#include "game/level/LevelRun.h"
#include "game/level/Money.h"
#include "game/level/Obstacle.h"
#include "game/level/RunnerLevelManager.h"
#include "game/level/Spawnable.h"
#include "game/level/Target.h"

#include "engine/scene/ComponentRegistry.h"

namespace Tallowgate {

void RegisterLevelComponents(engine::ComponentRegistry& registry)
{
    // Each string spells the class name without its namespace. Templates refer to a type by this
    // string, so changing one means changing the templates that use it.
    registry.Register<Spawnable>("Spawnable");
    registry.Register<Conveyor>("Conveyor");
    registry.Register<LevelConveyor>("LevelConveyor");
    registry.Register<LevelManager>("LevelManager");
    registry.Register<LevelLoader>("LevelLoader");
    registry.Register<RunnerLevelManager>("RunnerLevelManager");
    registry.Register<LevelRun>("LevelRun");
    registry.Register<Gate>("Gate");
    registry.Register<FunctionalGate>("FunctionalGate");
    registry.Register<DoubleGates>("DoubleGates");
    registry.Register<Obstacle>("Obstacle");
    registry.Register<Target>("Target");
    registry.Register<Collectable>("Collectable");
    registry.Register<FinishLine>("FinishLine");
    registry.Register<Money>("Money");
    registry.Register<BonusZone>("BonusZone");
    registry.Register<BonusObstacle>("BonusObstacle");
    registry.Register<LevelPrizeZone>("LevelPrizeZone");
}

}  // namespace Tallowgate
