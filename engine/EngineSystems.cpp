/*
 * Gives a world its frame systems: component types are registered first, then pointer input that
 * owns a UI router, physics and tweens are added. UseEngineSystems does not install anything
 * itself; it hands the installer to World as a function pointer.
 */
#include "engine/EngineSystems.h"

#include "engine/input/PointerInput.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiPointerRouter.h"

namespace engine {

namespace {
// Component types of the engine itself, so templates can name them.
void RegisterEngineComponents()
{
    // The static's initialiser runs on the first call only, so later worlds skip the registration.
    static const bool s_Registered = [] {
        PhysicsSystem::RegisterComponents();
        RenderScene::RegisterComponents();
        ui::RegisterUiComponents();
        return true;
    }();
    (void)s_Registered;
}
}  // namespace

void InstallEngineSystems(World& world)
{
    RegisterEngineComponents();
    world.AddSystem(FramePhase::Input, std::make_unique<PointerInput>(std::make_unique<ui::UiPointerRouter>()));
    PhysicsSystem::Install(world);
    world.AddSystem(FramePhase::Tweens, std::make_unique<TweenSystem>());
}

void UseEngineSystems()
{
    World::SetSystemsInstaller(&InstallEngineSystems);
}

}  // namespace engine
