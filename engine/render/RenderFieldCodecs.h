// How render fields of components read from templates and copy with their objects: a mesh
// field is a shape description (or null, for meshes made at run time), a material field a
// material description (or null). Copies share the mesh and the shared material, and take
// their own copy of a renderer's own material.
#pragma once

#include "engine/render/MaterialSlot.h"
#include "engine/render/Mesh.h"
#include "engine/scene/FieldListFwd.h"

#include <memory>

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static void Load(const Json& j, std::shared_ptr<const Mesh>& value, LoadContext& ctx);
    static void Clone(const std::shared_ptr<const Mesh>& s, std::shared_ptr<const Mesh>& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<MaterialSlot> {
    static void Load(const Json& j, MaterialSlot& value, LoadContext& ctx);
    static void Clone(const MaterialSlot& s, MaterialSlot& d, CloneContext&) { d = s; }
};

}  // namespace engine
