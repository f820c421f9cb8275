// The gun model: the body that recoils, the magazine the reload zone fills, and the parts
// drawn in the gun's main and secondary colours, which a fitted attachment may change.
// Colours are renderer tints, so every gun still draws with the shared materials.
#pragma once

#include "game/runner/Magazine.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>  // Required for: colours

#include <vector>

namespace Tallowgate {

class Gun : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<Gun>& f);

    // The gun's magazine, which the reload zone fills, or null.
    [[nodiscard]] Tallowgate::Magazine* Magazine() const { return m_Magazine.GetLive(); }
    // The gun body, or null when the model names none.
    [[nodiscard]] engine::SceneObject* GunBody() const { return m_GunBody.GetLive(); }

    // Tints every part drawn in the main colour; nothing when the model lists none.
    void SetMainColor(const glm::vec4& color) { Tint(m_MainMaterial, color); }
    // Tints every part drawn in the secondary colour; nothing when the model lists none.
    void SetSecondaryColor(const glm::vec4& color) { Tint(m_SecondaryMaterial, color); }

private:
    static void Tint(const std::vector<engine::Ref<engine::MeshRenderer>>& parts, const glm::vec4& color);

    engine::Ref<Tallowgate::Magazine> m_Magazine;
    engine::Ref<engine::SceneObject> m_GunBody;
    // The renderers that wear the main and the secondary colour.
    std::vector<engine::Ref<engine::MeshRenderer>> m_MainMaterial;
    std::vector<engine::Ref<engine::MeshRenderer>> m_SecondaryMaterial;
};

}  // namespace Tallowgate
