// Meshes, materials and textures made from template descriptions, shared by everything that
// describes them alike: a hundred blocks written the same way draw as one instanced batch,
// and a PNG is read once. Entries live as long as something uses them.
#pragma once

#include "engine/render/MaterialDescription.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Material.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class RenderAssets {
public:
    // The shared mesh of a shape; none for an unknown shape name.
    [[nodiscard]] static std::shared_ptr<const Mesh> SharedMesh(const MeshShape& shape);
    // The shared material of a description. Texture files are found below `contentRoot`;
    // one that cannot be read leaves the material untextured, with a warning naming the
    // file and `where` (the template and place that asked for it).
    [[nodiscard]] static std::shared_ptr<Material> SharedMaterial(const MaterialDescription& description,
                                                                  const std::filesystem::path& contentRoot,
                                                                  const std::string& where);

private:
    [[nodiscard]] static std::shared_ptr<const Texture> SharedTexture(const MaterialDescription& description,
                                                                      const std::filesystem::path& contentRoot,
                                                                      const std::string& where);
    [[nodiscard]] static std::shared_ptr<const Texture> MakePattern(const MaterialDescription& description);

    template <typename T>
    using Cache = std::unordered_map<std::string, std::weak_ptr<T>>;
    static Cache<const Mesh> s_Meshes;
    static Cache<Material> s_Materials;
    static Cache<const Texture> s_Textures;
};

}  // namespace engine
