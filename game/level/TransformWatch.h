// Notices when someone else moved, turned or scaled an object: it remembers the pose it last
// saw (world position and rotation, local scale) and reports a change once the pose differs;
// moving the object under another parent in place is no change. Authoring uses it to pick up
// the edits of whoever places objects on the track.
#pragma once

#include "engine/scene/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Tallowgate {

class TransformWatch {
public:
    // Takes the transform's pose as seen; until then it counts as changed.
    void Clear(const engine::Transform& transform);
    [[nodiscard]] bool HasChanged(const engine::Transform& transform) const;

private:
    bool m_Seen = false;
    glm::vec3 m_Position{0.0f};
    glm::quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_Scale{1.0f};
};

}  // namespace Tallowgate
