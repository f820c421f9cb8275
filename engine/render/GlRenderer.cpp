// The GL backend's frame: opaque batches, sky, batches on solid faces, see-through batches; and its caches of
// meshes and textures on the GPU.
#include "engine/render/GlRenderer.h"

#include "engine/render/GlProgram.h"
#include "engine/render/GlShaders.h"

#include <spdlog/spdlog.h>

#include <glm/gtc/type_ptr.hpp>  // Required for: glm::value_ptr

#include <algorithm>
#include <array>
#include <string>

namespace engine {

namespace {

// A mesh or texture no frame has drawn for this many frames leaves the GPU.
constexpr std::uint64_t k_EvictAfterFrames = 240;
constexpr GLuint k_InstanceAttribute = 4;  // four columns of the world matrix, then the tint
constexpr GLuint k_TintAttribute = 8;
constexpr GLuint k_UvRectAttribute = 9;
constexpr int k_FloatsPerVertex = 12;      // position 3, normal 3, uv 2, colour 4
// Room in the caches for a level's meshes and textures, so that their tables rarely grow mid-run.
constexpr std::size_t k_CachedReserved = 1024;
// Entries made at once when a cache has none to reuse, under keys no mesh or texture has.
constexpr std::size_t k_SpareBatch = 64;
// Mesa's software renderer sets a frame's triangles up on the thread that draws and shades
// them on threads of its own only when the work is handed over, at the swap if nothing else
// asks: the setting up and the shading then never overlap, and on two cores half the machine
// waits for the other half. Handed over every few thousand triangles, the first part of the
// frame is shaded while the rest is set up. On a GPU each hand-over is one submission.
constexpr std::size_t k_TrianglesPerHandOver = 4000;
constexpr std::uint64_t k_SpareKey = UINT64_MAX;


// ---------------------------------------------------------------------------------------
// Buffers

void InterleaveVertices(const Mesh& mesh, std::vector<float>& out)
{
    out.clear();
    out.reserve(mesh.VertexCount() * k_FloatsPerVertex);
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
        const glm::vec3 n = mesh.Normals.empty() ? glm::vec3(0, 1, 0) : mesh.Normals[i];
        const glm::vec2 uv = mesh.UVs.empty() ? glm::vec2(0) : mesh.UVs[i];
        const glm::vec4 c = mesh.Colors.empty() ? glm::vec4(1) : mesh.Colors[i];
        const glm::vec3& p = mesh.Positions[i];
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
    }
}

void PointVertexAttributes()
{
    constexpr auto stride = static_cast<GLsizei>(k_FloatsPerVertex * sizeof(float));
    const std::array<std::pair<GLint, std::size_t>, 4> layout{{{3, 0}, {3, 3}, {2, 6}, {4, 8}}};
    for (GLuint a = 0; a < layout.size(); ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, layout[a].first, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(layout[a].second * sizeof(float)));
    }
}

// Points the per-instance attributes of the bound vertex array at instance `first`.
void PointInstanceAttributes(std::uint32_t first)
{
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(k_InstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(k_TintAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, Color)));
    glVertexAttribPointer(k_UvRectAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, UvRect)));
}

void EnableInstanceAttributes()
{
    for (GLuint a = k_InstanceAttribute; a <= k_UvRectAttribute; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    PointInstanceAttributes(0);
}

GLuint WhiteTexture()
{
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

void SetSampling(const Texture& texture)
{
    const bool linear = texture.Filtering() == Texture::Filter::Linear;
    const GLint wrap = texture.Wrapping() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Life

std::unique_ptr<GlRenderer> GlRenderer::Create()
{
    const GLuint textured = LinkProgram(gl_shaders::k_SurfaceVertex, gl_shaders::k_SurfaceFragment, "surface");
    const GLuint plain = LinkProgram(gl_shaders::k_SurfaceVertex, gl_shaders::k_PlainFragment, "plain surface");
    const GLuint sky = LinkProgram(gl_shaders::k_SkyVertex, gl_shaders::k_SkyFragment, "sky");
    if (textured == 0 || plain == 0 || sky == 0) {
        glDeleteProgram(textured);
        glDeleteProgram(plain);
        glDeleteProgram(sky);
        return nullptr;
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(textured, plain, sky));
}

GlRenderer::GlRenderer(GLuint textured, GLuint plain, GLuint sky) : m_Sky(sky)
{
    m_Textured.Program = textured;
    m_Plain.Program = plain;
    LookUpUniforms();
    MakeSkyBuffers();
    glGenBuffers(1, &m_InstanceBuffer);
    m_WhiteTexture = WhiteTexture();
    m_Meshes.reserve(k_CachedReserved);
    m_Textures.reserve(k_CachedReserved);
    m_SpareMeshes.reserve(k_CachedReserved);
    m_SpareTextures.reserve(k_CachedReserved);
}

GlRenderer::~GlRenderer()
{
    for (auto& [id, mesh] : m_Meshes) {
        glDeleteVertexArrays(1, &mesh.Vao);
        glDeleteBuffers(1, &mesh.Vertices);
        glDeleteBuffers(1, &mesh.Indices);
    }
    for (auto& [id, texture] : m_Textures) {
        glDeleteTextures(1, &texture.Name);
    }
    glDeleteTextures(1, &m_WhiteTexture);
    glDeleteBuffers(1, &m_InstanceBuffer);
    glDeleteBuffers(1, &m_SkyVertices);
    glDeleteBuffers(1, &m_SkyIndices);
    glDeleteVertexArrays(1, &m_SkyVao);
    glDeleteProgram(m_Textured.Program);
    glDeleteProgram(m_Plain.Program);
    glDeleteProgram(m_Sky);
}

void GlRenderer::LookUpUniforms()
{
    for (SurfaceProgram* program : {&m_Textured, &m_Plain}) {
        const auto at = [program](const char* name) { return glGetUniformLocation(program->Program, name); };
        program->Uniforms = {at("u_ViewProjection"), at("u_TextureTransform"), at("u_Texture"),
                             at("u_MaterialColor"),  at("u_Lit"),              at("u_ToLight"),
                             at("u_LightColor"),     at("u_AmbientColor"),     at("u_CameraPosition"),
                             at("u_FogRange"),       at("u_FogColor")};
    }
}

// ---------------------------------------------------------------------------------------
// Frame

void GlRenderer::Render(const RenderList& list, const Camera& camera, const RenderEnvironment& environment)
{
    ++m_Frame;
    m_DrawCalls = 0;
    m_HandOvers = 0;
    m_TrianglesSinceHandOver = 0;
    m_BoundMaterial = nullptr;
    m_Queue.Build(list, camera);

    glViewport(0, 0, camera.Viewport().x, camera.Viewport().y);
    glDepthMask(GL_TRUE);
    // The screen starts as the sky's flat shade below the horizon; its bands, drawn after the
    // opaque surfaces, fill the rest of the pixels those left.
    const glm::vec3 flat = SkyGradient::FlatColor(environment.SkyHorizonColor);
    glClearColor(flat.r, flat.g, flat.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // front faces run clockwise as seen
    for (const SurfaceProgram* program : {&m_Plain, &m_Textured}) {
        glUseProgram(program->Program);
        SetFrameUniforms(*program, camera, environment);
    }
    m_Current = &m_Textured;
    UploadInstances();
    DrawAll(m_Queue.Opaque());
    // The sky after the opaque surfaces, at the far plane: only the pixels they left empty are
    // shaded, which on a software renderer is most of a frame's cost saved.
    DrawSky(camera, environment);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);

    glEnable(GL_BLEND);
    // Keep the back buffer's alpha opaque so that screenshots show what the window shows.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Labels and plates on solid faces first: the faces hide everything behind them, so
    // they need no depth order, and every see-through thing in front blends over them.
    DrawAll(m_Queue.OnSolid());
    DrawAll(m_Queue.Transparent());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    glBindVertexArray(0);
    // The scene's last part is shaded while the UI is set up.
    HandOver();
    EvictUnused();
    ReportGlError();
}

void GlRenderer::ReportGlError()
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && error != m_LastGlError) {
        // Once per kind of error, not once per frame.
        spdlog::warn("GlRenderer: GL error 0x{:x} while drawing frame {}", error, m_Frame);
    }
    m_LastGlError = error == GL_NO_ERROR ? m_LastGlError : error;
}

void GlRenderer::MakeSkyBuffers()
{
    glGenVertexArrays(1, &m_SkyVao);
    glGenBuffers(1, &m_SkyVertices);
    glGenBuffers(1, &m_SkyIndices);
    glBindVertexArray(m_SkyVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_SkyVertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(SkyGradient::k_MostRows * SkyGradient::k_RowVertices * sizeof(SkyGradient::Vertex)),
                 nullptr, GL_STREAM_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(SkyGradient::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SkyGradient::Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SkyGradient::Vertex, Color)));
    // Two triangles between each pair of neighbours in two rows, for as many rows as the bands
    // can take; a frame draws the bands it has.
    std::vector<std::uint32_t> indices;
    constexpr std::size_t columns = SkyGradient::k_RowVertices - 1;
    indices.reserve((SkyGradient::k_MostRows - 1) * columns * 6);
    for (std::size_t row = 0; row + 1 < SkyGradient::k_MostRows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            const auto a = static_cast<std::uint32_t>(row * SkyGradient::k_RowVertices + column);
            const auto b = static_cast<std::uint32_t>(a + SkyGradient::k_RowVertices);
            indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_SkyIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void GlRenderer::DrawSky(const Camera& camera, const RenderEnvironment& environment)
{
    m_SkyGradient.Build(glm::inverse(camera.ViewProjection()), environment.SkyTopColor, environment.SkyHorizonColor);
    const std::span<const SkyGradient::Vertex> vertices = m_SkyGradient.Vertices();
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(m_Sky);
    m_Current = nullptr;
    glBindVertexArray(m_SkyVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_SkyVertices);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data());
    const std::size_t triangles = (m_SkyGradient.RowCount() - 1) * (SkyGradient::k_RowVertices - 1) * 2;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles * 3), GL_UNSIGNED_INT, nullptr);
    ++m_DrawCalls;
    m_TrianglesSinceHandOver += triangles;
}

void GlRenderer::SetFrameUniforms(const SurfaceProgram& program, const Camera& camera,
                                  const RenderEnvironment& environment)
{
    const float lightLength = glm::length(environment.LightDirection);
    const glm::vec3 toLight = lightLength > 1e-6f ? -environment.LightDirection / lightLength : glm::vec3(0, 1, 0);
    glUniformMatrix4fv(program.Uniforms.ViewProjection, 1, GL_FALSE, glm::value_ptr(camera.ViewProjection()));
    glUniform3fv(program.Uniforms.ToLight, 1, glm::value_ptr(toLight));
    glUniform3fv(program.Uniforms.LightColor, 1, glm::value_ptr(environment.LightColor));
    glUniform3fv(program.Uniforms.AmbientColor, 1, glm::value_ptr(environment.AmbientColor));
    glUniform3fv(program.Uniforms.CameraPosition, 1, glm::value_ptr(camera.Position()));
    // Fog from its start, thickening to nothing but fog at its end; none at all when it is off.
    const float fogStart = environment.FogEnabled ? environment.FogStart : 0.0f;
    const float fogRate = environment.FogEnabled ? 1.0f / std::max(environment.FogEnd - environment.FogStart, 1e-3f) : 0.0f;
    glUniform2f(program.Uniforms.FogRange, fogStart, fogRate);
    glUniform3fv(program.Uniforms.FogColor, 1, glm::value_ptr(environment.SkyHorizonColor));
    glUniform1i(program.Uniforms.Texture, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::UploadInstances()
{
    const std::span<const InstanceData> instances = m_Queue.Instances();
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    const std::size_t bytes = instances.size_bytes();
    if (bytes > m_InstanceCapacity) {
        m_InstanceCapacity = std::max(bytes, m_InstanceCapacity * 2);
    }
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_InstanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }
}

void GlRenderer::DrawAll(std::span<const DrawBatch> batches)
{
    for (const DrawBatch& batch : batches) {
        Draw(batch);
    }
}

void GlRenderer::Draw(const DrawBatch& batch)
{
    const GpuMesh& gpu = MeshOnGpu(*batch.Geometry);
    if (!gpu.Drawable) {
        return;
    }
    UseSurfaceProgram(*batch.Surface);
    BindMaterial(*batch.Surface);
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    PointInstanceAttributes(batch.First);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.IndexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.Count));
    ++m_DrawCalls;
    m_TrianglesSinceHandOver += static_cast<std::size_t>(gpu.IndexCount / 3) * batch.Count;
    if (m_TrianglesSinceHandOver >= k_TrianglesPerHandOver) {
        HandOver();
    }
}

void GlRenderer::HandOver()
{
    if (m_TrianglesSinceHandOver == 0) {
        return;
    }
    glFlush();
    ++m_HandOvers;
    m_TrianglesSinceHandOver = 0;
}

void GlRenderer::UseSurfaceProgram(const Material& material)
{
    const SurfaceProgram* wanted = material.MainTexture ? &m_Textured : &m_Plain;
    if (m_Current == wanted) {
        return;
    }
    m_Current = wanted;
    m_BoundMaterial = nullptr;  // each program keeps its own material uniforms
    glUseProgram(wanted->Program);
}

void GlRenderer::BindMaterial(const Material& material)
{
    if (m_BoundMaterial == &material) {
        return;
    }
    m_BoundMaterial = &material;
    glUniform4fv(m_Current->Uniforms.MaterialColor, 1, glm::value_ptr(material.Color));
    glUniform4f(m_Current->Uniforms.TextureTransform, material.TextureScale.x, material.TextureScale.y,
                material.TextureOffset.x, material.TextureOffset.y);
    glUniform1i(m_Current->Uniforms.Lit, material.Lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, material.MainTexture ? TextureOnGpu(*material.MainTexture) : m_WhiteTexture);
}

// ---------------------------------------------------------------------------------------
// GPU caches

template <typename Cache>
std::pair<typename Cache::iterator, bool> GlRenderer::Entry(Cache& cache, std::vector<typename Cache::node_type>& spare,
                                                            std::uint64_t id)
{
    if (const auto found = cache.find(id); found != cache.end()) {
        return {found, false};
    }
    if (spare.empty()) {
        for (std::size_t i = 0; i < k_SpareBatch; ++i) {
            spare.push_back(cache.extract(cache.try_emplace(k_SpareKey - i).first));
        }
    }
    typename Cache::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = id;
    node.mapped() = {};
    return {cache.insert(std::move(node)).position, true};
}

const GlRenderer::GpuMesh& GlRenderer::MeshOnGpu(const Mesh& mesh)
{
    auto [it, added] = Entry(m_Meshes, m_SpareMeshes, mesh.Id());
    GpuMesh& gpu = it->second;
    if (added || gpu.Version != mesh.Version()) {
        Upload(mesh, gpu);
    }
    gpu.LastFrame = m_Frame;
    return gpu;
}

void GlRenderer::Upload(const Mesh& mesh, GpuMesh& gpu)
{
    gpu.Version = mesh.Version();
    const std::string problem = mesh.Validate();
    gpu.Drawable = problem.empty();
    if (!gpu.Drawable) {
        spdlog::warn("GlRenderer: mesh {} is not drawn: {}", mesh.Id(), problem);
        return;
    }
    InterleaveVertices(mesh, m_VertexScratch);
    const std::size_t vertexBytes = m_VertexScratch.size() * sizeof(float);
    const std::size_t indexBytes = mesh.Indices.size() * sizeof(std::uint32_t);
    if (gpu.Vao != 0 && vertexBytes <= gpu.VertexBytes && indexBytes <= gpu.IndexBytes) {
        // A mesh that changes as it is shown (a gate's icon filling up after a hit) is written
        // over its old data: its vertex array keeps its layout and nothing is made again.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.Vertices);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), m_VertexScratch.data());
        glBindBuffer(GL_COPY_WRITE_BUFFER, gpu.Indices);
        glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), mesh.Indices.data());
        gpu.IndexCount = static_cast<GLsizei>(mesh.Indices.size());
        return;
    }
    if (gpu.Vao == 0) {
        glGenVertexArrays(1, &gpu.Vao);
        glGenBuffers(1, &gpu.Vertices);
        glGenBuffers(1, &gpu.Indices);
    }
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), m_VertexScratch.data(), GL_STATIC_DRAW);
    PointVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), mesh.Indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    EnableInstanceAttributes();
    gpu.VertexBytes = vertexBytes;
    gpu.IndexBytes = indexBytes;
    gpu.IndexCount = static_cast<GLsizei>(mesh.Indices.size());
}

GLuint GlRenderer::TextureOnGpu(const Texture& texture)
{
    auto [it, added] = Entry(m_Textures, m_SpareTextures, texture.Id());
    GpuTexture& gpu = it->second;
    if (added || gpu.Version != texture.Version()) {
        if (gpu.Name == 0) {
            glGenTextures(1, &gpu.Name);
        }
        glBindTexture(GL_TEXTURE_2D, gpu.Name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.Pixels().Pixels.data());
        SetSampling(texture);
        if (texture.Filtering() == Texture::Filter::Linear) {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        gpu.Version = texture.Version();
    }
    gpu.LastFrame = m_Frame;
    return gpu.Name;
}

void GlRenderer::EvictUnused()
{
    if (m_Frame % k_EvictAfterFrames != 0) {
        return;
    }
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        const GpuMesh& gpu = it->second;
        if (gpu.LastFrame + k_EvictAfterFrames > m_Frame) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &gpu.Vao);
        glDeleteBuffers(1, &gpu.Vertices);
        glDeleteBuffers(1, &gpu.Indices);
        m_SpareMeshes.push_back(m_Meshes.extract(it++));
    }
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        if (it->second.LastFrame + k_EvictAfterFrames > m_Frame) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.Name);
        m_SpareTextures.push_back(m_Textures.extract(it++));
    }
}

}  // namespace engine
