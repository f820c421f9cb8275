// The engine's full set of frame systems, the ones the game runs with: input routed to the UI,
// physics triggers and tweens, plus the component types of physics, rendering and UI so that
// templates can name them.
#pragma once

namespace engine {

class World;

// Registers every engine component type and adds the engine's systems to `world` in their
// frame phases.
void InstallEngineSystems(World& world);

// Makes every world created from now on get the engine's systems (call once at start-up,
// before the first world).
void UseEngineSystems();

}  // namespace engine
