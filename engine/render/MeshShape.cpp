// Building the primitive a template names.
#include "engine/render/MeshShape.h"

#include "engine/render/MeshBuilder.h"
#include "engine/scene/FieldList.h"

#include <algorithm>
#include <array>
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

constexpr std::array<std::string_view, 7> k_Shapes{"Box", "RoundedBox", "Cylinder", "Cone", "Sphere", "Capsule", "Quad"};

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

std::string MeshShape::Key() const
{
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}", Shape, Size.x, Size.y, Size.z, Radius, Height, Segments, Rings);
}

}  // namespace engine
