// How a surface looks: colour, optional texture with offset and scale, lit or not, opaque,
// see-through, or see-through lying on an opaque face (a plate on a block, the number on it). Materials are shared between renderers; a renderer that needs its own
// look takes a copy through MaterialSlot.
#pragma once

#include "engine/core/RenderId.h"
#include "engine/core/Texture.h"

#include <glm/glm.hpp>  // Required for: colours and texture transforms

#include <memory>

namespace engine {

class Material {
public:
    glm::vec4 Color{1.0f};                   // multiplies the texture and the vertex colours
    std::shared_ptr<const Texture> MainTexture;  // none: plain colour
    glm::vec2 TextureOffset{0.0f};           // added to the scaled UVs
    glm::vec2 TextureScale{1.0f};            // UVs are multiplied by it first
    bool Transparent = false;                // blended, drawn after the opaque items, far to near
    bool Lit = true;                         // false for labels and effects that keep their colour
    // Lies on an opaque face, just in front of it: blended right after the opaque items, all
    // of a material in one batch whatever their depth, since the face behind hides whatever
    // is farther. Such surfaces draw in order of Stack, lowest first (a plate, then its number).
    bool OnSolid = false;
    int Stack = 0;

    // Identity for batching and the GPU caches; a copy is a different material.
    [[nodiscard]] std::uint64_t Id() const { return m_Id.Value(); }
    // The UV the texture is sampled at for a mesh UV.
    [[nodiscard]] glm::vec2 TransformUV(const glm::vec2& uv) const { return uv * TextureScale + TextureOffset; }

private:
    RenderId m_Id;
};

}  // namespace engine
