// Shared render resources by description, held weakly so unused ones go away.
#include "engine/render/RenderAssets.h"

#include "engine/render/ProceduralTexture.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace engine {

// Turns mesh, material and texture descriptions into shared objects, each found by a text key in
// one of three maps. A lookup returns the live object or builds one, and a material being built
// asks for its texture in the same way. The maps hold weak pointers, so callers own the results,
// and a material keeps its texture alive. The maps have no lock, so calls must not overlap between
// threads.
RenderAssets::Cache<const Mesh> RenderAssets::s_Meshes;
RenderAssets::Cache<Material> RenderAssets::s_Materials;
RenderAssets::Cache<const Texture> RenderAssets::s_Textures;

namespace {

constexpr int k_PatternPixels = 64;

// The live entry for `key`, or a new one from `make` (which may give none).
template <typename T, typename Make>
std::shared_ptr<T> Shared(std::unordered_map<std::string, std::weak_ptr<T>>& cache, const std::string& key, Make&& make)
{
    // Indexing adds an empty entry for a new key; that and an expired one both lock to null and
    // lead to a build.
    if (std::shared_ptr<T> live = cache[key].lock()) {
        return live;
    }
    std::shared_ptr<T> made = make();
    if (made) {
        cache[key] = made;
    } else {
        // Drops the entry the lookup added, so a failure is not remembered and the next request
        // tries again.
        cache.erase(key);
    }
    return made;
}

glm::u8vec4 Bytes(const glm::vec4& color)
{
    // Clamping first keeps the byte cast in range, and rounding picks the nearest step: 0.25 gives
    // 63.75 and so 64, where a plain cast would give 63.
    return glm::u8vec4(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::shared_ptr<const Mesh> RenderAssets::SharedMesh(const MeshShape& shape)
{
    return Shared(s_Meshes, shape.Key(), [&]() -> std::shared_ptr<const Mesh> {
        std::optional<Mesh> mesh = shape.Build();
        if (!mesh) {
            return nullptr;
        }
        // Each mesh holds the next coarser one of its shape, built coarsest first.
        std::vector<std::pair<MeshShape, float>> chain;
        for (std::optional<std::pair<MeshShape, float>> next = shape.Coarser(); next; next = next->first.Coarser()) {
            chain.push_back(*next);
        }
        std::shared_ptr<const Mesh> coarser;
        float error = 0.0f;
        // Walks from the coarsest level back, since a mesh needs its coarser link before it
        // becomes const. With levels A (error 0.1) and B (error 0.3), B is built first, A links to
        // B with 0.3, and the full mesh links to A with 0.1.
        for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
            std::optional<Mesh> built = level->first.Build();
            if (!built) {
                break;
            }
            if (coarser) {
                built->SetCoarser(std::move(coarser), error);
            }
            coarser = std::make_shared<const Mesh>(std::move(*built));
            error = level->second;
        }
        if (coarser) {
            mesh->SetCoarser(std::move(coarser), error);
        }
        return std::make_shared<const Mesh>(std::move(*mesh));
    });
}

std::shared_ptr<Material> RenderAssets::SharedMaterial(const MaterialDescription& description,
                                                       const std::filesystem::path& contentRoot,
                                                       const std::string& where)
{
    // The root is part of the key because the same relative texture name can mean different files
    // under two roots. `where` is not, so a warning names only the request that caused the build.
    const std::string key = (contentRoot / description.Texture).string() + "|" + description.Key();
    return Shared(s_Materials, key, [&] {
        auto material = std::make_shared<Material>();
        material->Color = description.Color;
        // May be null; the material is then still cached, and the file is not tried again for this
        // key while that material lives.
        material->MainTexture = SharedTexture(description, contentRoot, where);
        material->TextureScale = description.TextureScale;
        material->TextureOffset = description.TextureOffset;
        material->Transparent = description.Transparent;
        material->OnSolid = description.OnSolid;
        material->Stack = description.Stack;
        material->Lit = description.Lit;
        return material;
    });
}

std::shared_ptr<const Texture> RenderAssets::SharedTexture(const MaterialDescription& description,
                                                           const std::filesystem::path& contentRoot,
                                                           const std::string& where)
{
    const Texture::Filter filter = description.Nearest ? Texture::Filter::Nearest : Texture::Filter::Linear;
    if (!description.Texture.empty()) {
        const std::filesystem::path file = contentRoot / description.Texture;
        // A texture is created with its filter, so one PNG asked for both ways gives two entries.
        const std::string key = file.string() + (description.Nearest ? "|nearest" : "|linear");
        return Shared(s_Textures, key, [&]() -> std::shared_ptr<const Texture> {
            std::shared_ptr<const Texture> texture = Texture::FromPngFile(file, filter);
            if (!texture) {
                spdlog::warn("{}: texture \"{}\" cannot be read; the material stays untextured", where,
                             description.Texture);
            }
            return texture;
        });
    }
    if (description.Pattern.empty()) {
        return nullptr;
    }
    return Shared(s_Textures, description.PatternKey(), [&] { return MakePattern(description); });
}

std::shared_ptr<const Texture> RenderAssets::MakePattern(const MaterialDescription& d)
{
    const glm::u8vec4 first = Bytes(d.PatternFirst);
    const glm::u8vec4 second = Bytes(d.PatternSecond);
    const Texture::Filter filter = d.Nearest ? Texture::Filter::Nearest : Texture::Filter::Linear;
    if (d.Pattern == "Checker") {
        return Texture::FromImage(ProceduralTexture::Checker(k_PatternPixels, d.PatternCount, first, second), filter);
    }
    if (d.Pattern == "Stripes") {
        return Texture::FromImage(
            ProceduralTexture::Stripes(k_PatternPixels, k_PatternPixels, d.PatternCount, first, second), filter);
    }
    // Reached for any other pattern name. Colour changes only downwards, so a few pixels of width
    // are enough, and clamping keeps linear filtering from mixing the bottom row into the top.
    return Texture::FromImage(ProceduralTexture::Gradient(4, k_PatternPixels, first, second), filter,
                              Texture::Wrap::Clamp);
}

}  // namespace engine
