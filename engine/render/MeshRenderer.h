// Draws its object's mesh with its material at the object's world pose. Templates describe
// both ({"type": "MeshRenderer", "m_Mesh": {"Shape": "Box"}, "m_Material": {"Color": "#FF0000"}});
// renderers described alike share mesh and material and so draw as one instanced batch.
// Tint with SetColor to keep that sharing; OwnMaterial gives this renderer a copy of its own.
#pragma once

#include "engine/render/MaterialSlot.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace engine {

class MeshRenderer final : public Component {
public:
    static void DeclareFields(FieldList<MeshRenderer>& f);
    // Makes "MeshRenderer" known to templates and clones (safe to call again).
    static void RegisterType();

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] const std::shared_ptr<const Mesh>& GetMesh() const { return m_Mesh; }
    // A mesh made at run time (the track), or none to draw nothing.
    void SetMesh(std::shared_ptr<const Mesh> mesh) { m_Mesh = std::move(mesh); }

    // The material shared with every renderer described alike.
    [[nodiscard]] const std::shared_ptr<Material>& SharedMaterial() const { return m_Material.Shared(); }
    // Uses another shared material, dropping this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_Material.SetShared(std::move(material)); }
    // This renderer's own material, copied from the shared one on first use.
    [[nodiscard]] Material& OwnMaterial() { return m_Material.Own(); }
    // The material it draws with; null when it has none.
    [[nodiscard]] const Material* CurrentMaterial() const { return m_Material.Current(); }

    // This renderer's tint, multiplying the material's colour without breaking the sharing.
    [[nodiscard]] const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }

    // Adds this renderer to the frame's list when it has a mesh and a material.
    void Contribute(RenderList& list) const;

private:
    friend class RenderScene;

    std::shared_ptr<const Mesh> m_Mesh;
    MaterialSlot m_Material;
    glm::vec4 m_Color{1.0f};
    std::size_t m_SceneIndex = 0;  // place in the render scene while registered
};

}  // namespace engine
