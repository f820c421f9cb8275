// The box collider's shape.
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size)
{
    m_Size = size;
    Reshape();
}

void BoxCollider::DescribeShape(ColliderDesc& desc) const
{
    desc.Shape = ColliderShape::Box;
    desc.Size = m_Size;
}

}  // namespace engine
