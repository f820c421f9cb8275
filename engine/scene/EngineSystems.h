// The engine's own frame systems (input, physics, tweens) that every world carries.
#pragma once

namespace engine {

class World;

// Adds the engine's systems to a new world in their frame phases.
void InstallEngineSystems(World& world);

}  // namespace engine
