// The sphere collider's shape.
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    Reshape();
}

void SphereCollider::DescribeShape(ColliderDesc& desc) const
{
    desc.Shape = ColliderShape::Sphere;
    desc.Radius = m_Radius;
}

}  // namespace engine
