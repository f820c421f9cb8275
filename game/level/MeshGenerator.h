// The two meshes the track is made of, built to the level's dimensions: a flat rectangle
// (the track's top, the side conveyor) and a box (the track's edges). Both start at z = 0
// and run along +z; v counts world units along the length, so a texture of scale 1 repeats
// once per unit. Front faces run clockwise as seen, like every engine mesh.
#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string_view>

namespace Tallowgate {

class MeshGenerator {
public:
    // Four vertices facing up, x from -width/2 to width/2, z from 0 to length. `name` says in
    // errors which mesh it is; a negative or non-finite size throws std::invalid_argument.
    [[nodiscard]] static std::shared_ptr<engine::Mesh> CreatePlanMesh(std::string_view name, float width, float length);
    // 24 vertices, four per face with the face's own normal (top, bottom, right, left, back,
    // front), y from 0 to thickness.
    [[nodiscard]] static std::shared_ptr<engine::Mesh> CreateCubeMesh(std::string_view name, float width, float length,
                                                                      float thickness);
};

}  // namespace Tallowgate
