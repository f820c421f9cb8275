// The part of a sprite's quad that a fill shows: a strip from one edge (horizontal, vertical)
// or a sector swept around the centre (radial), as a mesh in the unit quad's own space, so a
// gate's icon in the world fills with hits the way a UI image fills.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/FillMethod.h"

namespace engine {

class FillQuad {
public:
    // Replaces the arrays of `mesh` with the part of the unit quad (1 x 1, centred, facing -z,
    // UV (0, 0) at its bottom left) that `amount` (clamped to 0..1) of the fill shows, and
    // marks it changed. Horizontal fills from the left (origin 0) or the right (1), vertical
    // from the bottom (0) or the top (1); radial sweeps from the bottom (0), right (1), top (2)
    // or left (3), clockwise as seen or not. Another origin counts as 0; None shows the whole
    // quad, and an amount of 0 leaves the mesh without triangles. Keeps the arrays' memory, so
    // a fill that changes every frame allocates nothing once it has been drawn.
    static void Build(engine::FillMethod method, float amount, int origin, bool clockwise, Mesh& mesh);

private:
    static void BuildStrip(engine::FillMethod method, float amount, int origin, Mesh& mesh);
    static void BuildSector(float amount, int origin, bool clockwise, Mesh& mesh);
};

}  // namespace engine
