// The gun model's colours, given to its parts as renderer tints.
#include "game/runner/Gun.h"

namespace Tallowgate {

void Gun::Tint(const std::vector<engine::Ref<engine::MeshRenderer>>& parts, const glm::vec4& color)
{
    for (const engine::Ref<engine::MeshRenderer>& part : parts) {
        if (engine::MeshRenderer* renderer = part.Get()) {
            renderer->SetColor(color);
        }
    }
}

}  // namespace Tallowgate
