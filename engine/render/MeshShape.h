// A primitive shape as templates write it: {"Shape": "RoundedBox", "Size": [1, 0.5, 1],
// "Radius": 0.1}. Unset members keep the defaults below; Segments and Rings of 0 take the
// builder's own detail.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/FieldListFwd.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct MeshShape {
    std::string Shape;      // Box, RoundedBox, ChamferedBox, Cylinder, Cone, Sphere, Capsule or Quad
    glm::vec3 Size{1.0f};   // the boxes; Quad uses x and y
    float Radius = 0.5f;    // round shapes; the rounding of a RoundedBox, the bevel of a ChamferedBox
    float Height = 1.0f;    // Cylinder, Cone, Capsule
    int Segments = 0;       // steps around (or per rounded edge)
    int Rings = 0;          // steps from pole to pole (Sphere) or per half sphere (Capsule)

    static void DeclareFields(FieldList<MeshShape>& f);

    // True for the shape names above.
    [[nodiscard]] static bool IsKnown(std::string_view shape);
    // The names above, for messages.
    [[nodiscard]] static std::string KnownNames();
    // The mesh of this shape; none for an unknown shape name.
    [[nodiscard]] std::optional<Mesh> Build() const;
    // The same shape with about half the detail (a rounded box one rounding step fewer, then
    // one bevel, then a plain box), and how far its surface strays from this one's at most;
    // none when the detail cannot go lower (or the shape has no curved parts).
    [[nodiscard]] std::optional<std::pair<MeshShape, float>> Coarser() const;
    // Equal for shapes that build equal meshes, so they can share one.
    [[nodiscard]] std::string Key() const;
};

}  // namespace engine
