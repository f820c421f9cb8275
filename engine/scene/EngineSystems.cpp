#include "engine/scene/EngineSystems.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
// Component types of the engine itself, so templates can name them.
void RegisterEngineComponents()
{
    static const bool s_Registered = [] {
        PhysicsSystem::RegisterComponents();
        RenderScene::RegisterComponents();
        return true;
    }();
    (void)s_Registered;
}
}  // namespace

void InstallEngineSystems(World& world)
{
    RegisterEngineComponents();
    PhysicsSystem::Install(world);
    world.AddSystem(FramePhase::Tweens, std::make_unique<TweenSystem>());
}

}  // namespace engine
