// Builds the long belt beside the track ("LevelConveyor"): a flat rectangle that starts
// StartBuffer before z = 0, with the LevelConveyor component that scrolls it and carries the
// collected clips. Carried items stop at z = the belt's full length, StartBuffer beyond the
// belt's far end.
#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace engine {
class World;
}

namespace Tallowgate {

class LevelConveyorGenerator {
public:
    struct ConveyorDimensions {
        float PositionX = 0.0f;
        float Width = 0.0f;
        float Length = 0.0f;
        float StartBuffer = 0.0f;
        float EndBuffer = 0.0f;
    };

    // Replaces the object in `slot` (the old one goes at the end of the frame) with a new
    // "LevelConveyor" root at (PositionX, 0, -StartBuffer) and returns it.
    static engine::SceneObject& CreateTerrain(engine::World& world, const ConveyorDimensions& dimensions,
                                              std::shared_ptr<engine::Material> conveyorMaterial,
                                              engine::Ref<engine::SceneObject>& slot);
};

}  // namespace Tallowgate
