// Builds the runner's track from the level's dimensions: a flat top named "Terrain" that
// starts StartBuffer before z = 0, and an "Edge" along each side, a box 0.2 wide centred on
// the border that reaches from the slab's bottom to 0.1 above the top. Both edges draw one
// shared box.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>  // Required for: positions

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace Tallowgate {

class TerrainGenerator {
public:
    struct TerrainDimensions {
        float Width = 0.0f;
        float Length = 0.0f;
        float StartBuffer = 0.0f;
        float EndBuffer = 0.0f;
        float Thickness = 0.0f;
    };

    static constexpr float k_EdgeWidth = 0.2f;
    // How far the edges stand above the track's top.
    static constexpr float k_EdgeRise = 0.1f;

    // Replaces the object in `slot` (the old one goes at the end of the frame) with a new
    // "Terrain" root at (0, 0, -StartBuffer) and returns it.
    static engine::SceneObject& CreateTerrain(engine::World& world, const TerrainDimensions& dimensions,
                                              std::shared_ptr<engine::Material> terrainMaterial,
                                              std::shared_ptr<engine::Material> terrainEdgeMaterial,
                                              engine::Ref<engine::SceneObject>& slot);
    // A child of `parent` named `name` at `localPosition`, drawing `mesh` with `material`.
    static engine::SceneObject& CreateEdgeObject(engine::World& world, std::string name,
                                                 std::shared_ptr<const engine::Mesh> mesh, engine::SceneObject& parent,
                                                 const glm::vec3& localPosition,
                                                 std::shared_ptr<engine::Material> material);
};

}  // namespace Tallowgate
