// Reading mesh and material fields through the shared render assets.
#include "engine/render/RenderFieldCodecs.h"

#include "engine/render/RenderAssets.h"
#include "engine/scene/Content.h"
#include "engine/scene/FieldList.h"

namespace engine {

// Both loaders clear the old value first, so a JSON null leaves the field without a shared asset;
// otherwise they read a description, check its name and ask RenderAssets for the shared object.
void FieldCodec<std::shared_ptr<const Mesh>>::Load(const Json& j, std::shared_ptr<const Mesh>& value, LoadContext& ctx)
{
    value.reset();
    if (j.is_null()) {
        return;
    }
    MeshShape shape;
    FieldList<MeshShape>::Of().Load(j, shape, ctx);
    // SharedMesh gives only null for an unknown name, so the check here is what reports the valid
    // ones.
    if (!MeshShape::IsKnown(shape.Shape)) {
        ctx.Fail("unknown shape \"" + shape.Shape + "\"; expected one of " + MeshShape::KnownNames());
    }
    value = RenderAssets::SharedMesh(shape);
}

void FieldCodec<MaterialSlot>::Load(const Json& j, MaterialSlot& value, LoadContext& ctx)
{
    value.SetShared(nullptr);
    if (j.is_null()) {
        return;
    }
    MaterialDescription description;
    FieldList<MaterialDescription>::Of().Load(j, description, ctx);
    if (!description.HasKnownPattern()) {
        ctx.Fail("unknown pattern \"" + description.Pattern + "\"; expected Checker, Stripes or Gradient");
    }
    // Without content the root is empty and the texture path is used as written.
    const std::filesystem::path root = ctx.content ? ctx.content->Root() : std::filesystem::path();
    value.SetShared(RenderAssets::SharedMaterial(description, root, ctx.Where()));
}

}  // namespace engine
