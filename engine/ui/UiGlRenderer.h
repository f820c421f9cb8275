// The GL pass of the UI: draws a frame's UI draw list over whatever the 3-D renderer drew,
// with blending on and depth off, in list order. Quads that share a texture in a row go out
// in one draw call: a run with a radial fill in it draws with a shader that cuts the fill and
// the clip rectangle per pixel, any other with one that only samples and tints. Every quad is
// cut to its clip rectangle on the way in (a fully faded one to nothing). Textures are uploaded on first use, again when their version
// changes, and dropped when no frame has used them for a while.
#pragma once

#include "engine/ui/UiDrawList.h"

#include <epoxy/gl.h>  // Required for: GLuint and friends

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::ui {

class UiGlRenderer {
public:
    // A UI pass for the current GL 3.3 context; none (and an error with the compiler's
    // message) when the shaders do not build.
    [[nodiscard]] static std::unique_ptr<UiGlRenderer> Create();
    ~UiGlRenderer();
    UiGlRenderer(const UiGlRenderer&) = delete;
    UiGlRenderer& operator=(const UiGlRenderer&) = delete;

    // Draws the list into a viewport of `size` window pixels (no clear, no swap).
    void Render(const UiDrawList& list, glm::ivec2 size);

    // Draw calls of the last frame.
    [[nodiscard]] std::size_t DrawCalls() const { return m_DrawCalls; }
    [[nodiscard]] std::size_t CachedTextureCount() const { return m_Textures.size(); }

private:
    struct GpuTexture {
        GLuint Name = 0;
        std::uint32_t Version = 0;
        std::uint64_t LastFrame = 0;
    };

    // A build of a UI shader and where its uniforms are.
    struct Program {
        GLuint Name = 0;
        GLint Viewport = -1;
        GLint Texture = -1;
    };

    UiGlRenderer(GLuint filled, GLuint plain);
    void AppendQuad(const UiQuad& quad);
    void EnsureIndices(std::size_t quadCount);
    GLuint TextureOf(const Texture* texture);
    void EvictUnused();

    Program m_Filled;  // quads with a radial fill
    Program m_Plain;   // every other quad
    GLuint m_Vao = 0;
    GLuint m_Vertices = 0;
    GLuint m_Indices = 0;
    std::size_t m_IndexQuads = 0;
    std::size_t m_VertexCapacity = 0;
    GLuint m_White = 0;
    std::vector<float> m_VertexData;
    std::unordered_map<std::uint64_t, GpuTexture> m_Textures;
    std::uint64_t m_Frame = 0;
    std::size_t m_DrawCalls = 0;
};

}  // namespace engine::ui
