// The sphere collider's shape.
#include "engine/physics/SphereCollider.h"

#include "engine/scene/FieldList.h"

namespace engine {

void SphereCollider::DeclareFields(FieldList<SphereCollider>& f)
{
    DeclareBaseFields(f);
    f.Add("m_Radius", &SphereCollider::m_Radius);
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    Reshape();
}

// Writes only the shape and radius; other fields keep what the caller put there, and Size has a
// meaning only for boxes.
void SphereCollider::DescribeShape(ColliderDesc& desc) const
{
    desc.Shape = ColliderShape::Sphere;
    desc.Radius = m_Radius;
}

}  // namespace engine
