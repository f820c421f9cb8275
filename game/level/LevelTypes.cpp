#include "game/level/LevelTypes.h"

#include "game/level/LevelHost.h"
#include "game/level/Spawnable.h"

#include "engine/scene/ComponentRegistry.h"

namespace Tallowgate {

void RegisterLevelTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Spawnable>("Spawnable");
    registry.Register<LevelHost>("LevelHost");
}

}  // namespace Tallowgate
