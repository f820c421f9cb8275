// Building the primitive a template names.
#include "engine/render/MeshShape.h"

#include "engine/render/MeshBuilder.h"
#include "engine/scene/FieldList.h"

#include <glm/gtc/constants.hpp>  // Required for: glm::pi and its multiples

#include <algorithm>
#include <array>
#include <cmath>
#include <spdlog/fmt/fmt.h>  // Required for: fmt::format (the standard one is not in our compiler yet)

namespace engine {

void MeshShape::DeclareFields(FieldList<MeshShape>& f)
{
    f.Add("Shape", &MeshShape::Shape)
        .Add("Size", &MeshShape::Size)
        .Add("Radius", &MeshShape::Radius)
        .Add("Height", &MeshShape::Height)
        .Add("Segments", &MeshShape::Segments)
        .Add("Rings", &MeshShape::Rings);
}

namespace {

constexpr std::array<std::string_view, 8> k_Shapes{"Box",    "RoundedBox", "ChamferedBox", "Cylinder",
                                                   "Cone",   "Sphere",     "Capsule",      "Quad"};

// Round shapes drawn small keep at least this many steps around. Only a shape a few pixels
// across gets this far (a square strays 0.29 of the radius from a circle): a coin down the
// track or a bullet on the conveyor, where four sides and eight are the same few pixels.
constexpr int k_CoarsestAround = 4;

int Detail(int requested, int builderDefault)
{
    return requested > 0 ? requested : builderDefault;
}

}  // namespace

bool MeshShape::IsKnown(std::string_view shape)
{
    return std::find(k_Shapes.begin(), k_Shapes.end(), shape) != k_Shapes.end();
}

std::string MeshShape::KnownNames()
{
    std::string names;
    for (const std::string_view name : k_Shapes) {
        names += names.empty() ? "" : ", ";
        names += name;
    }
    return names;
}

std::optional<Mesh> MeshShape::Build() const
{
    if (Shape == "Box") {
        return MeshBuilder::Box(Size);
    }
    if (Shape == "RoundedBox") {
        return MeshBuilder::RoundedBox(Size, Radius, Detail(Segments, 3));
    }
    if (Shape == "ChamferedBox") {
        return MeshBuilder::ChamferedBox(Size, Radius);
    }
    if (Shape == "Cylinder") {
        return MeshBuilder::Cylinder(Radius, Height, Detail(Segments, 24));
    }
    if (Shape == "Cone") {
        return MeshBuilder::Cone(Radius, Height, Detail(Segments, 24));
    }
    if (Shape == "Sphere") {
        return MeshBuilder::Sphere(Radius, Detail(Segments, 24), Detail(Rings, 12));
    }
    if (Shape == "Capsule") {
        return MeshBuilder::Capsule(Radius, Height, Detail(Segments, 24), Detail(Rings, 6));
    }
    if (Shape == "Quad") {
        return MeshBuilder::Quad({Size.x, Size.y});
    }
    return std::nullopt;
}

std::optional<std::pair<MeshShape, float>> MeshShape::Coarser() const
{
    // The largest gap between an arc of `radius` and its chords when `steps` chords span `angle`.
    const auto sagitta = [](float radius, float angle, int steps) {
        return radius * (1.0f - std::cos(angle / (2.0f * static_cast<float>(steps))));
    };
    constexpr float k_Quarter = glm::half_pi<float>();
    constexpr float k_Half = glm::pi<float>();
    constexpr float k_Full = glm::two_pi<float>();
    MeshShape coarser = *this;
    if (Shape == "RoundedBox" || Shape == "ChamferedBox") {
        if (!(Radius > 0.0f)) {
            return std::nullopt;  // already built as a plain box
        }
        if (Shape == "ChamferedBox") {
            // Drawn so small that its bevels are under a pixel, it is a plain box: its corner
            // stands out of the bevels' corner triangle by 2 / sqrt(3) of the radius.
            coarser.Shape = "Box";
            coarser.Radius = 0.0f;
            coarser.Segments = 0;
            return std::pair{coarser, Radius * 2.0f / std::sqrt(3.0f)};
        }
        const int segments = Detail(Segments, 3);
        if (segments <= 1) {
            // One step a face is two chords an edge; one bevel instead leaves the corner's
            // middle vertex standing out of its triangle by 1 - 1 / sqrt(3) of the radius.
            coarser.Shape = "ChamferedBox";
            coarser.Segments = 0;
            return std::pair{coarser, Radius * (1.0f - 1.0f / std::sqrt(3.0f))};
        }
        // Each face rounds half of each of its edges, an eighth of a turn, in `segments` chords.
        // The rounding has few steps: drop one at a time.
        coarser.Segments = segments - 1;
        return std::pair{coarser, sagitta(Radius, k_Quarter / 2.0f, coarser.Segments)};
    }
    // Half the steps, but never fewer than the least: 24, 12, 6, then 4 around.
    const auto halved = [](int steps, int least) { return steps > least ? std::max(steps / 2, least) : steps; };
    if (Shape == "Cylinder" || Shape == "Cone") {
        const int segments = Detail(Segments, 24);
        if (segments <= k_CoarsestAround) {
            return std::nullopt;
        }
        coarser.Segments = halved(segments, k_CoarsestAround);
        return std::pair{coarser, sagitta(Radius, k_Full, coarser.Segments)};
    }
    if (Shape == "Sphere" || Shape == "Capsule") {
        const int segments = Detail(Segments, 24);
        const int rings = Detail(Rings, Shape == "Sphere" ? 12 : 6);
        const int fewestRings = Shape == "Sphere" ? k_CoarsestAround / 2 : 1;
        if (segments <= k_CoarsestAround && rings <= fewestRings) {
            return std::nullopt;
        }
        coarser.Segments = halved(segments, k_CoarsestAround);
        coarser.Rings = halved(rings, fewestRings);
        const float ringArc = Shape == "Sphere" ? k_Half : k_Quarter;
        return std::pair{coarser, std::max(sagitta(Radius, k_Full, coarser.Segments),
                                           sagitta(Radius, ringArc, coarser.Rings))};
    }
    return std::nullopt;
}

std::string MeshShape::Key() const
{
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", Shape, Size.x, Size.y, Size.z, Radius, Height, Segments, Rings);
}

}  // namespace engine
