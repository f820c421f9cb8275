// The runner level's component types, so that templates can name them and clones can copy
// them. The game's start-up registration calls this along with the other subsystems'.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tallowgate {

// Registers "Spawnable", "Conveyor", "LevelConveyor", "LevelManager", "LevelLoader",
// "RunnerLevelManager" and "LevelRun"; safe to call again.
void RegisterLevelComponents(engine::ComponentRegistry& registry);

}  // namespace Tallowgate
