// The OpenGL 3.3 backend: draws a frame's render list with one directional light and
// ambient, a sky gradient and distance fog: opaque batches, then the sky (SkyGradient's bands,
// coloured per vertex) where they left the screen empty, then the labels and plates lying on opaque faces (blended, depth-tested, no
// depth written, each material in one batch), then see-through batches far to near (see-through materials and faded tints:
// the tint's alpha blends an opaque material), each batch one instanced draw; materials without
// a texture draw with a shader that samples none. Meshes and textures are uploaded on first
// use, again when their version changes (written over the old data when it fits), and dropped when no frame has used them for a while.
// Labels are rows of glyph quads: the unit quad with the glyph page's unlit, see-through
// material, each instance cutting its glyph from the page through its UV rectangle.
#pragma once

#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SkyGradient.h"

#include <epoxy/gl.h>  // Required for: GLuint and friends

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class GlRenderer {
public:
    // A renderer for the current GL 3.3 context; none (and an error with the compiler's
    // message) when the shaders do not build.
    [[nodiscard]] static std::unique_ptr<GlRenderer> Create();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the frame into the camera's viewport of the current back buffer (no swap).
    // Leaves depth testing on and blending off, for whatever draws next (the UI).
    void Render(const RenderList& list, const Camera& camera, const RenderEnvironment& environment);

    // GL draw calls of the last frame, the sky included.
    [[nodiscard]] std::size_t DrawCalls() const { return m_DrawCalls; }
    // How many times the last frame's 3-D pass was handed to the driver to shade: every few
    // thousand triangles and at its end.
    [[nodiscard]] std::size_t HandOvers() const { return m_HandOvers; }
    // The batches of the last frame.
    [[nodiscard]] const RenderQueue& Queue() const { return m_Queue; }
    // Meshes and textures currently held on the GPU.
    [[nodiscard]] std::size_t CachedMeshCount() const { return m_Meshes.size(); }
    [[nodiscard]] std::size_t CachedTextureCount() const { return m_Textures.size(); }

private:
    struct SurfaceUniforms {
        GLint ViewProjection, TextureTransform, Texture, MaterialColor, Lit, ToLight, LightColor, AmbientColor,
            CameraPosition, FogRange, FogColor;
    };
    // A build of the surface shader and where its uniforms are.
    struct SurfaceProgram {
        GLuint Program = 0;
        SurfaceUniforms Uniforms{};
    };
    struct GpuMesh {
        GLuint Vao = 0;
        GLuint Vertices = 0;
        GLuint Indices = 0;
        GLsizei IndexCount = 0;
        std::size_t VertexBytes = 0;  // room in the buffers, as first made
        std::size_t IndexBytes = 0;
        std::uint32_t Version = 0;
        std::uint64_t LastFrame = 0;
        bool Drawable = false;  // false when the mesh's arrays did not agree
    };
    struct GpuTexture {
        GLuint Name = 0;
        std::uint32_t Version = 0;
        std::uint64_t LastFrame = 0;
    };

    GlRenderer(GLuint textured, GLuint plain, GLuint sky);
    void LookUpUniforms();
    // Makes the textured or the plain surface program current (for a material without texture).
    void UseSurfaceProgram(const Material& material);
    void MakeSkyBuffers();
    void DrawSky(const Camera& camera, const RenderEnvironment& environment);
    void SetFrameUniforms(const SurfaceProgram& program, const Camera& camera, const RenderEnvironment& environment);
    void UploadInstances();
    void DrawAll(std::span<const DrawBatch> batches);
    void Draw(const DrawBatch& batch);
    // Hands what was drawn since the last hand-over to the driver to shade (a flush).
    void HandOver();
    void BindMaterial(const Material& material);
    const GpuMesh& MeshOnGpu(const Mesh& mesh);
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    GLuint TextureOnGpu(const Texture& texture);
    void EvictUnused();
    void ReportGlError();

    SurfaceProgram m_Textured;
    SurfaceProgram m_Plain;
    const SurfaceProgram* m_Current = nullptr;  // the surface program in use, none after the sky
    GLuint m_Sky;
    GLuint m_SkyVao = 0;
    GLuint m_SkyVertices = 0;
    GLuint m_SkyIndices = 0;
    SkyGradient m_SkyGradient;
    GLuint m_InstanceBuffer = 0;
    std::size_t m_InstanceCapacity = 0;
    GLuint m_WhiteTexture = 0;
    using MeshCache = std::unordered_map<std::uint64_t, GpuMesh>;
    using TextureCache = std::unordered_map<std::uint64_t, GpuTexture>;
    // The entry of `id` in `cache`, made from an entry dropped earlier when there is one.
    template <typename Cache>
    static std::pair<typename Cache::iterator, bool> Entry(Cache& cache, std::vector<typename Cache::node_type>& spare,
                                                           std::uint64_t id);

    RenderQueue m_Queue;
    MeshCache m_Meshes;
    TextureCache m_Textures;
    // Entries dropped from the caches, kept so that a mesh drawn again (a pooled shape back on
    // screen) takes one instead of allocating.
    std::vector<MeshCache::node_type> m_SpareMeshes;
    std::vector<TextureCache::node_type> m_SpareTextures;
    std::vector<float> m_VertexScratch;
    const Material* m_BoundMaterial = nullptr;
    std::uint64_t m_Frame = 0;
    std::size_t m_DrawCalls = 0;
    std::size_t m_HandOvers = 0;
    std::size_t m_TrianglesSinceHandOver = 0;
    GLenum m_LastGlError = GL_NO_ERROR;
};

}  // namespace engine
