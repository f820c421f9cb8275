// The runner level's component types, so that templates can name them and clones can copy
// them. The game's start-up registration calls this along with the other subsystems'.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tallowgate {

// Registers the placed kinds (gates, obstacles, targets, pickups, the finish line, belts), the
// money pickup, the level conveyor, the level manager and loader, the level-test manager and
// its steering; safe to call again.
void RegisterLevelComponents(engine::ComponentRegistry& registry);

}  // namespace Tallowgate
