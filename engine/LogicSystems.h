// The frame systems a world needs to play without a screen: pointer input (routed nowhere),
// physics triggers and tweens. Tools, tests and servers that draw nothing install these.
#pragma once

namespace engine {

class World;

// Registers the physics component types and adds input, physics and tween systems to `world`
// in their frame phases.
void InstallLogicSystems(World& world);

// Makes every world created from now on get the logic systems.
void UseLogicSystems();

}  // namespace engine
