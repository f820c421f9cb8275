// Builders for the primitives the game's art is made of. Every shape is centred on the
// origin, has unit normals and UVs in [0, 1], and its front faces run clockwise as seen.
// Round shapes stand along the y axis.
#pragma once

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    // A box of the given full size; each face maps the whole texture.
    [[nodiscard]] static Mesh Box(const glm::vec3& size);
    // A box whose edges and corners are rounded by `radius` with `segments` steps per
    // quarter edge; the radius is clamped to half the smallest side.
    [[nodiscard]] static Mesh RoundedBox(const glm::vec3& size, float radius, int segments = 3);
    // A rounded box whose every rounding is one flat bevel: the flat faces, a strip along each
    // edge and a triangle at each corner, shaded as if round. 44 triangles: the rounded box
    // drawn too small on screen for its rounding steps to show.
    [[nodiscard]] static Mesh ChamferedBox(const glm::vec3& size, float radius);
    // A closed cylinder of the given radius and full height.
    [[nodiscard]] static Mesh Cylinder(float radius, float height, int segments = 24);
    // A cone with its base at -height/2 and its tip at +height/2.
    [[nodiscard]] static Mesh Cone(float radius, float height, int segments = 24);
    // A sphere with `segments` steps around and `rings` steps from pole to pole.
    [[nodiscard]] static Mesh Sphere(float radius, int segments = 24, int rings = 12);
    // A capsule of full height `height` (at least 2 * radius); `rings` steps per half sphere.
    [[nodiscard]] static Mesh Capsule(float radius, float height, int segments = 24, int rings = 6);
    // A flat rectangle in the xy plane facing -z (towards a camera looking forward);
    // UV (0, 0) at its bottom left. Labels and sprites draw on it.
    [[nodiscard]] static Mesh Quad(const glm::vec2& size);
};

}  // namespace engine
