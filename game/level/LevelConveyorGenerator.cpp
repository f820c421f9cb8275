/*
 * Builds the belt object from its dimensions: a flat mesh, a renderer with the given material, and
 * the LevelConveyor component, put in place of whatever the slot held.
 */
#include "game/level/LevelConveyorGenerator.h"

#include "game/level/LevelConveyor.h"
#include "game/level/MeshGenerator.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace Tallowgate {

engine::SceneObject& LevelConveyorGenerator::CreateTerrain(engine::World& world, const ConveyorDimensions& dimensions,
                                                           std::shared_ptr<engine::Material> conveyorMaterial,
                                                           engine::Ref<engine::SceneObject>& slot)
{
    // With a length of 80 and buffers of 1 the belt is 82 long and reaches from z = -1 to 81,
    // while items stop at 82.
    const float total = dimensions.StartBuffer + dimensions.Length + dimensions.EndBuffer;
    std::shared_ptr<const engine::Mesh> belt = MeshGenerator::CreatePlanMesh("LevelConveyor", dimensions.Width, total);
    // The old belt must go before the new component wakes, or the new LevelConveyor would find it
    // still registered and remove itself.
    if (engine::SceneObject* old = slot.Get()) {
        world.Destroy(*old);
    }

    engine::SceneObject& object = world.CreateObject("LevelConveyor");
    slot = &object;
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::move(belt));
    renderer.SetSharedMaterial(std::move(conveyorMaterial));
    // Added after the renderer: its creation step looks for it.
    object.AddComponent<LevelConveyor>().SetMaxZ(total);
    object.GetTransform().SetPosition({dimensions.PositionX, 0.0f, -dimensions.StartBuffer});
    return object;
}

}  // namespace Tallowgate
