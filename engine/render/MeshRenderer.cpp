// The mesh renderer's registration with its world's render scene.
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The strings are the keys templates write, so renaming one breaks every template that uses it.
// m_SceneIndex is left out because it holds a place only while the renderer is registered.
void MeshRenderer::DeclareFields(FieldList<MeshRenderer>& f)
{
    f.Add("m_Mesh", &MeshRenderer::m_Mesh)
        .Add("m_Material", &MeshRenderer::m_Material)
        .Add("m_Color", &MeshRenderer::m_Color);
}

void MeshRenderer::RegisterType()
{
    ComponentRegistry::Instance().Register<MeshRenderer>("MeshRenderer");
}

void MeshRenderer::OnEnable()
{
    RenderScene::Of(GetWorld()).Add(*this);
}

void MeshRenderer::OnDisable()
{
    RenderScene::Of(GetWorld()).Remove(*this);
}

void MeshRenderer::Contribute(RenderList& list) const
{
    const Material* material = m_Material.Current();
    // Without a mesh or a material the renderer adds nothing, which also keeps both dereferences
    // below off null pointers.
    if (!m_Mesh || material == nullptr) {
        return;
    }
    list.Add(*m_Mesh, *material, GetTransform().LocalToWorld(), m_Color);
}

}  // namespace engine
