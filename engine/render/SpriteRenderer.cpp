// Sprite renderers: the shared sprite materials, the quad's placement and the render scene
// registration.
#include "engine/render/SpriteRenderer.h"

#include "engine/render/FillQuad.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteLibrary.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::translate, glm::scale

#include <algorithm>
#include <map>
#include <tuple>

namespace engine {

void SpriteRenderer::DeclareFields(FieldList<SpriteRenderer>& f)
{
    f.Add("m_Sprite", &SpriteRenderer::m_Sprite)
        .Add("m_Color", &SpriteRenderer::m_Color)
        .Add("m_Size", &SpriteRenderer::m_Size)
        .Add("m_Billboard", &SpriteRenderer::m_Billboard)
        .Add("m_FillMethod", &SpriteRenderer::m_FillMethod)
        .Add("m_FillAmount", &SpriteRenderer::m_FillAmount)
        .Add("m_FillOrigin", &SpriteRenderer::m_FillOrigin)
        .Add("m_FillClockwise", &SpriteRenderer::m_FillClockwise);
}

namespace {

// The unlit, see-through material of a picture: a texture, or the part of it a sprite covers
// (sprite UVs run down from the top; the quad's run up from the bottom).
std::shared_ptr<const Material> MaterialOf(const std::shared_ptr<Texture>& texture, const glm::vec4& uv)
{
    using Key = std::tuple<std::uint64_t, float, float, float, float>;
    static std::map<Key, std::weak_ptr<const Material>> s_Materials;
    const Key key(texture->Id(), uv.x, uv.y, uv.z, uv.w);
    if (const auto it = s_Materials.find(key); it != s_Materials.end()) {
        if (auto shared = it->second.lock()) {
            return shared;
        }
    }
    std::erase_if(s_Materials, [](const auto& entry) { return entry.second.expired(); });
    auto material = std::make_shared<Material>();
    material->MainTexture = texture;
    material->Transparent = true;
    material->Lit = false;
    material->TextureScale = {uv.z - uv.x, uv.w - uv.y};
    material->TextureOffset = {uv.x, 1.0f - uv.w};
    s_Materials[key] = material;
    return material;
}

}  // namespace

void SpriteRenderer::RegisterType()
{
    ComponentRegistry::Instance().Register<SpriteRenderer>("SpriteRenderer");
}

glm::mat4 SpriteRenderer::QuadToWorld(const Component& owner, glm::vec2 size, glm::vec2 offset, bool billboard)
{
    const glm::mat4 quad = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(offset * size, 0.0f)),
                                      glm::vec3(size, 1.0f));
    const Transform& transform = owner.GetTransform();
    const SceneCamera* camera = billboard ? RenderScene::Of(owner.GetWorld()).MainCamera() : nullptr;
    if (camera == nullptr) {
        return transform.LocalToWorld() * quad;
    }
    // Parallel to the screen: the quad faces -z, towards a camera looking along its +z.
    const glm::mat4 facing = glm::translate(glm::mat4(1.0f), transform.Position()) *
                             glm::mat4_cast(camera->GetTransform().Rotation()) *
                             glm::scale(glm::mat4(1.0f), transform.LossyScale());
    return facing * quad;
}

const std::shared_ptr<const Mesh>& SpriteRenderer::UnitQuad()
{
    static const std::shared_ptr<const Mesh> s_Quad = [] {
        MeshShape shape;
        shape.Shape = "Quad";
        return RenderAssets::SharedMesh(shape);
    }();
    return s_Quad;
}

void SpriteRenderer::OnEnable()
{
    Resolve();
    RebuildFill();  // fields read from a template or copied by a clone
    RenderScene::Of(GetWorld()).AddSource(*this);
}

void SpriteRenderer::OnDisable()
{
    RenderScene::Of(GetWorld()).RemoveSource(*this);
}

void SpriteRenderer::SetSprite(std::string_view name)
{
    // The same name again keeps its material; a new one reuses the name's memory.
    if (name != m_Sprite) {
        m_Sprite.assign(name);
        m_Resolved = false;
    }
    Resolve();
}

void SpriteRenderer::SetTexture(std::shared_ptr<Texture> texture)
{
    m_Sprite.clear();
    m_Resolved = true;
    m_Material = texture ? MaterialOf(texture, glm::vec4(0, 0, 1, 1)) : nullptr;
}

void SpriteRenderer::Resolve()
{
    // Looked up once per name: the library warns once about a missing sprite, and a frame
    // needs no lookup at all.
    if (m_Resolved) {
        return;
    }
    m_Resolved = true;
    m_Material = nullptr;
    if (m_Sprite.empty()) {
        return;
    }
    const std::shared_ptr<const Sprite> sprite = GetWorld().Services().Get<SpriteLibrary>().Find(m_Sprite);
    if (sprite && sprite->Tex) {
        m_Material = MaterialOf(sprite->Tex, sprite->Uv);
    }
}

void SpriteRenderer::SetFillMethod(engine::FillMethod method)
{
    m_FillMethod = method;
    RebuildFill();
}

void SpriteRenderer::SetFillAmount(float amount)
{
    const float clamped = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
    if (clamped == m_FillAmount) {
        return;  // a gate sets its fill every frame; an unchanged one costs nothing
    }
    m_FillAmount = clamped;
    RebuildFill();
}

void SpriteRenderer::SetFillOrigin(int origin)
{
    m_FillOrigin = origin;
    RebuildFill();
}

void SpriteRenderer::SetFillClockwise(bool clockwise)
{
    m_FillClockwise = clockwise;
    RebuildFill();
}

bool SpriteRenderer::IsWhole() const
{
    return m_FillMethod == engine::FillMethod::None || m_FillAmount >= 1.0f;
}

void SpriteRenderer::RebuildFill()
{
    if (m_FillMethod != engine::FillMethod::None && !m_FillShape) {
        // Made when the renderer starts, as big as any fill gets, so that a gate filling up
        // during play allocates nothing.
        m_FillShape = std::make_unique<Mesh>();
        constexpr std::size_t k_MostVertices = 8;
        constexpr std::size_t k_MostIndices = 18;
        m_FillShape->Positions.reserve(k_MostVertices);
        m_FillShape->Normals.reserve(k_MostVertices);
        m_FillShape->UVs.reserve(k_MostVertices);
        m_FillShape->Indices.reserve(k_MostIndices);
    }
    if (IsWhole() || !(m_FillAmount > 0.0f)) {
        return;  // drawn on the shared quad, or not at all
    }
    if (!m_FillShape) {
        m_FillShape = std::make_unique<Mesh>();
    }
    FillQuad::Build(m_FillMethod, m_FillAmount, m_FillOrigin, m_FillClockwise, *m_FillShape);
}

const Mesh* SpriteRenderer::CurrentShape() const
{
    if (IsWhole()) {
        return UnitQuad().get();
    }
    return m_FillAmount > 0.0f ? m_FillShape.get() : nullptr;
}

void SpriteRenderer::Contribute(RenderList& list) const
{
    const Mesh* shape = CurrentShape();
    if (!m_Material || !shape) {
        return;
    }
    list.Add(*shape, *m_Material, QuadToWorld(*this, m_Size, glm::vec2(0.0f), m_Billboard), m_Color);
}

}  // namespace engine
