/*
 * Assembles the track as a small object tree: a root that draws the flat top and two children that
 * draw the raised borders. CreateTerrain makes both meshes, retires the object in the caller's
 * slot, then builds the new root and hands it to CreateEdgeObject as the parent of each edge. The
 * class keeps no state of its own; the slot is the one link between successive builds.
 */
#include "game/level/TerrainGenerator.h"

#include "game/level/MeshGenerator.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace Tallowgate {

engine::SceneObject& TerrainGenerator::CreateTerrain(engine::World& world, const TerrainDimensions& dimensions,
                                                     std::shared_ptr<engine::Material> terrainMaterial,
                                                     std::shared_ptr<engine::Material> terrainEdgeMaterial,
                                                     engine::Ref<engine::SceneObject>& slot)
{
    // With StartBuffer 5, Length 100 and EndBuffer 10 the total is 115, so the track runs from z =
    // -5 to z = 110.
    const float total = dimensions.StartBuffer + dimensions.Length + dimensions.EndBuffer;
    std::shared_ptr<const engine::Mesh> top = MeshGenerator::CreatePlanMesh("Terrain", dimensions.Width, total);
    std::shared_ptr<const engine::Mesh> edge =
        MeshGenerator::CreateCubeMesh("Edge", k_EdgeWidth, total, dimensions.Thickness + k_EdgeRise);
    // The old object must be read out of the slot before the slot is pointed at the new one, or it
    // would never be destroyed.
    if (engine::SceneObject* old = slot.Get()) {
        world.Destroy(*old);
    }

    engine::SceneObject& terrain = world.CreateObject("Terrain");
    slot = &terrain;
    terrain.GetTransform().SetPosition({0.0f, 0.0f, -dimensions.StartBuffer});
    auto& renderer = terrain.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::move(top));
    renderer.SetSharedMaterial(std::move(terrainMaterial));

    // With Width 4 and Thickness 0.5 the edges sit at x = -2 and x = 2, start at y = -0.5 and are
    // 0.6 high, which ends them at y = 0.1.
    const float half = dimensions.Width * 0.5f;
    CreateEdgeObject(world, "Edge", edge, terrain, {-half, -dimensions.Thickness, 0.0f}, terrainEdgeMaterial);
    CreateEdgeObject(world, "Edge", edge, terrain, {half, -dimensions.Thickness, 0.0f}, terrainEdgeMaterial);
    return terrain;
}

engine::SceneObject& TerrainGenerator::CreateEdgeObject(engine::World& world, std::string name,
                                                        std::shared_ptr<const engine::Mesh> mesh,
                                                        engine::SceneObject& parent, const glm::vec3& localPosition,
                                                        std::shared_ptr<engine::Material> material)
{
    engine::SceneObject& edge = world.CreateObject(std::move(name), &parent);
    edge.GetTransform().SetLocalPosition(localPosition);
    auto& renderer = edge.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return edge;
}

}  // namespace Tallowgate
