/*
 * Sets up a world for play without a screen, with pointer input that is given no UI router.
 */
#include "engine/LogicSystems.h"

#include "engine/input/PointerInput.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

void InstallLogicSystems(World& world)
{
    // Runs on the first call only; the systems below are still added to each world passed in.
    static const bool s_Registered = [] {
        PhysicsSystem::RegisterComponents();
        return true;
    }();
    (void)s_Registered;
    world.AddSystem(FramePhase::Input, std::make_unique<PointerInput>());
    PhysicsSystem::Install(world);
    world.AddSystem(FramePhase::Tweens, std::make_unique<TweenSystem>());
}

void UseLogicSystems()
{
    World::SetSystemsInstaller(&InstallLogicSystems);
}

}  // namespace engine
