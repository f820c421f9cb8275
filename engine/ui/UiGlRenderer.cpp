/*
 * Draws a UiDrawList with OpenGL. Render turns all quads into one vertex array, uploads it, and
 * issues a draw call per run of neighbouring quads that share a texture. Quad q owns vertices 4q
 * to 4q + 3 and indices 6q to 6q + 5, and AppendQuad, EnsureIndices and the draw offsets all
 * depend on that. Textures are uploaded on first use, refreshed when their version changes, and
 * dropped after long disuse. The GL context must be current for creation, rendering and
 * destruction.
 */
#include "engine/ui/UiGlRenderer.h"

#include "engine/render/GlProgram.h"
#include "engine/core/Texture.h"
#include "engine/ui/UiGlShaders.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cstddef>

namespace engine::ui {

namespace {

constexpr int k_FloatsPerVertex = 18;  // position 2, uv 2, colour 4, clip 4, fill 4, local 2
constexpr std::uint64_t k_EvictAfterFrames = 600;


// Offsets are counted in floats: offset 8 is byte 32 of a 72-byte vertex. The vertex array and
// vertex buffer must be bound first, because the call records both.
void SetAttribute(GLuint index, int size, int offsetFloats)
{
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, k_FloatsPerVertex * sizeof(float),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsetFloats) * sizeof(float)));
}

}  // namespace

std::unique_ptr<UiGlRenderer> UiGlRenderer::Create()
{
    const GLuint filled = LinkProgram(gl_shaders::k_UiVertex, gl_shaders::k_UiFragment, "UI");
    const GLuint plain = LinkProgram(gl_shaders::k_UiVertex, gl_shaders::k_UiPlainFragment, "plain UI");
    // Both programs are needed. glDeleteProgram ignores 0, so this frees whichever one did link.
    if (filled == 0 || plain == 0) {
        glDeleteProgram(filled);
        glDeleteProgram(plain);
        return nullptr;
    }
    return std::unique_ptr<UiGlRenderer>(new UiGlRenderer(filled, plain));
}

UiGlRenderer::UiGlRenderer(GLuint filled, GLuint plain)
{
    for (const auto& [program, name] : {std::pair{&m_Filled, filled}, std::pair{&m_Plain, plain}}) {
        program->Name = name;
        program->Viewport = glGetUniformLocation(name, "u_Viewport");
        program->Texture = glGetUniformLocation(name, "u_Texture");
    }
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vertices);
    glGenBuffers(1, &m_Indices);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices);
    // Index, size and offset here must agree with the order in which AppendQuad writes its floats
    // and with the shaders' inputs.
    SetAttribute(0, 2, 0);
    SetAttribute(1, 2, 2);
    SetAttribute(2, 4, 4);
    SetAttribute(3, 4, 8);
    SetAttribute(4, 4, 12);
    SetAttribute(5, 2, 16);
    // Bound while the vertex array is bound, so the array remembers it and Render need not bind it
    // again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
    glBindVertexArray(0);

    // One white texel for quads without a texture, which lets them take the same path as textured
    // ones.
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    glGenTextures(1, &m_White);
    glBindTexture(GL_TEXTURE_2D, m_White);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiGlRenderer::~UiGlRenderer()
{
    for (const auto& [id, texture] : m_Textures) {
        glDeleteTextures(1, &texture.Name);
    }
    glDeleteTextures(1, &m_White);
    glDeleteBuffers(1, &m_Vertices);
    glDeleteBuffers(1, &m_Indices);
    glDeleteVertexArrays(1, &m_Vao);
    glDeleteProgram(m_Filled.Name);
    glDeleteProgram(m_Plain.Name);
}

void UiGlRenderer::Render(const UiDrawList& list, glm::ivec2 size)
{
    // Counts empty frames too, so textures still age and get evicted while no UI is shown.
    ++m_Frame;
    m_DrawCalls = 0;
    const auto& quads = list.Quads();
    if (quads.empty() || size.x <= 0 || size.y <= 0) {
        EvictUnused();
        return;
    }
    m_VertexData.clear();
    for (const UiQuad& quad : quads) {
        AppendQuad(quad);
    }
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices);
    const auto bytes = static_cast<GLsizeiptr>(m_VertexData.size() * sizeof(float));
    // Capacity is counted in floats and follows the vector's own capacity, so the GL buffer grows
    // in the same steps instead of with each extra quad.
    if (m_VertexData.size() > m_VertexCapacity) {
        m_VertexCapacity = m_VertexData.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_VertexCapacity * sizeof(float)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_VertexData.data());
    EnsureIndices(quads.size());

    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0 leaves
    // 0.5, where GL_SRC_ALPHA would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so both need them. The plain program comes last and stays in
    // use, which is what `current` assumes below.
    for (const Program* program : {&m_Filled, &m_Plain}) {
        glUseProgram(program->Name);
        glUniform2f(program->Viewport, static_cast<float>(size.x), static_cast<float>(size.y));
        glUniform1i(program->Texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);

    // One draw call for each run of quads on the same texture; a run with a radial fill in it
    // draws with the shader that cuts fills, any other with the plain one.
    const Program* current = &m_Plain;
    std::size_t first = 0;
    while (first < quads.size()) {
        std::size_t last = first;
        bool filled = false;
        // Only neighbours are merged; gathering equal textures from further on would change what
        // overlaps what.
        while (last < quads.size() && quads[last].Tex == quads[first].Tex) {
            filled = filled || quads[last].Fill == FillMethod::Radial360;
            ++last;
        }
        const Program* wanted = filled ? &m_Filled : &m_Plain;
        if (wanted != current) {
            glUseProgram(wanted->Name);
            current = wanted;
        }
        glBindTexture(GL_TEXTURE_2D, TextureOf(quads[first].Tex));
        // The offset is in bytes: a run of quads 3 and 4 draws 12 indices starting at byte 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((last - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 6 * sizeof(GLuint)));
        ++m_DrawCalls;
        first = last;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Runs after drawing, when the textures used in this frame already carry its number.
    EvictUnused();
}

// Adds exactly four vertices whatever the quad, because skipping one would shift all later quads
// against the index buffer.
void UiGlRenderer::AppendQuad(const UiQuad& quad)
{
    const float radial = quad.Fill == FillMethod::Radial360 ? 1.0f : 0.0f;
    // Only the part inside the clip rectangle is sent, so that a clipped panel or list costs no
    // pixels outside it; every attribute runs evenly across the quad, so it is cut at the same
    // place. A quad wholly outside it shrinks to nothing (it keeps its place in the index runs).
    const glm::vec2 size = quad.Rect.Max - quad.Rect.Min;
    // Position inside the uncut rectangle as fractions, with 0 for a side of no length to avoid
    // dividing by zero.
    const auto localOf = [&](glm::vec2 point) {
        return glm::vec2(size.x != 0.0f ? (point.x - quad.Rect.Min.x) / size.x : 0.0f,
                         size.y != 0.0f ? (point.y - quad.Rect.Min.y) / size.y : 0.0f);
    };
    // Example in x: a rectangle from 0 to 200 clipped to 50 to 150 gives low 50, high 150 and
    // local 0.25 to 0.75, so a texture range of 0 to 1 is cut to 0.25 to 0.75 as well.
    const glm::vec2 low = glm::max(quad.Rect.Min, quad.Clip.Min);
    // A fully faded quad leaves every pixel as it was, so it shrinks to nothing too.
    const glm::vec2 high = quad.Color.a > 0.0f ? glm::max(glm::min(quad.Rect.Max, quad.Clip.Max), low) : low;
    const glm::vec2 localLow = glm::clamp(localOf(low), glm::vec2(0.0f), glm::vec2(1.0f));
    const glm::vec2 localHigh = glm::clamp(localOf(high), glm::vec2(0.0f), glm::vec2(1.0f));
    // Goes round the rectangle, as the index pattern in EnsureIndices expects.
    const std::array<glm::vec2, 4> corners{glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
    for (const glm::vec2& corner : corners) {
        const glm::vec2 position = glm::mix(low, high, corner);
        const glm::vec2 local = glm::mix(localLow, localHigh, corner);
        const glm::vec2 uv = glm::mix(glm::vec2(quad.Uv.x, quad.Uv.y), glm::vec2(quad.Uv.z, quad.Uv.w), local);
        const std::array<float, k_FloatsPerVertex> vertex{
            position.x, position.y, uv.x, uv.y, quad.Color.r, quad.Color.g, quad.Color.b, quad.Color.a,
            quad.Clip.Min.x, quad.Clip.Min.y, quad.Clip.Max.x, quad.Clip.Max.y,
            radial, quad.FillAmount, static_cast<float>(quad.FillOrigin), quad.FillClockwise ? 1.0f : 0.0f,
            local.x, local.y};
        m_VertexData.insert(m_VertexData.end(), vertex.begin(), vertex.end());
    }
}

void UiGlRenderer::EnsureIndices(std::size_t quadCount)
{
    if (quadCount <= m_IndexQuads) {
        return;
    }
    // At least doubling keeps rebuilds rare: with room for 10 quads, a request for 12 makes room
    // for 20.
    m_IndexQuads = std::max(quadCount, m_IndexQuads * 2);
    std::vector<GLuint> indices;
    indices.reserve(m_IndexQuads * 6);
    for (std::size_t q = 0; q < m_IndexQuads; ++q) {
        const auto base = static_cast<GLuint>(q * 4);
        // Two triangles that share the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6, 4,
        // 6, 7.
        for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(base + corner);
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);  // the VAO is bound: it keeps this buffer
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
}

GLuint UiGlRenderer::TextureOf(const Texture* texture)
{
    if (!texture) {
        return m_White;
    }
    auto [it, added] = m_Textures.try_emplace(texture->Id());
    GpuTexture& gpu = it->second;
    // A new entry must upload even if its initial version happens to equal the texture's. A
    // changed version refills the existing GL name.
    if (added || gpu.Version != texture->Version()) {
        if (gpu.Name == 0) {
            glGenTextures(1, &gpu.Name);
        }
        glBindTexture(GL_TEXTURE_2D, gpu.Name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().Pixels.data());
        const bool linear = texture->Filtering() == Texture::Filter::Linear;
        // Mipmaps keep glyphs drawn far below the atlas's size from sparkling.
        if (linear) {
            // The mipmapped minifying filter needs a full chain, and each upload replaces just
            // level 0, so the chain is rebuilt every time.
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = texture->Wrapping() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu.Version = texture->Version();
    }
    // EvictUnused judges age by this stamp, so it is set on every use, not just on upload.
    gpu.LastFrame = m_Frame;
    return gpu.Name;
}

void UiGlRenderer::EvictUnused()
{
    // Sweeps once every 600 frames, so a texture goes 600 to 1199 frames after its last use: one
    // last drawn in frame 1 survives the sweep at 600 and goes at 1200. If it is drawn again
    // later, TextureOf uploads it anew.
    if (m_Frame % k_EvictAfterFrames != 0) {
        return;
    }
    std::erase_if(m_Textures, [this](const auto& entry) {
        if (entry.second.LastFrame + k_EvictAfterFrames > m_Frame) {
            return false;
        }
        glDeleteTextures(1, &entry.second.Name);
        return true;
    });
}

}  // namespace engine::ui
