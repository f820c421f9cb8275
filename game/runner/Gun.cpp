// The gun model's colours, given to its parts as renderer tints.
#include "game/runner/Gun.h"

#include "engine/scene/FieldList.h"

namespace Tallowgate {

void Gun::DeclareFields(engine::FieldList<Gun>& f)
{
    f.Add("m_Magazine", &Gun::m_Magazine)
        .Add("m_GunBody", &Gun::m_GunBody)
        .Add("m_MainMaterial", &Gun::m_MainMaterial)
        .Add("m_SecondaryMaterial", &Gun::m_SecondaryMaterial);
}

void Gun::Tint(const std::vector<engine::Ref<engine::MeshRenderer>>& parts, const glm::vec4& color)
{
    for (const engine::Ref<engine::MeshRenderer>& part : parts) {
        if (engine::MeshRenderer* renderer = part.Get()) {
            renderer->SetColor(color);
        }
    }
}

}  // namespace Tallowgate
