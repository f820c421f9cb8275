// The box collider's shape.
#include "engine/physics/BoxCollider.h"

#include "engine/scene/FieldList.h"

namespace engine {

void BoxCollider::DeclareFields(FieldList<BoxCollider>& f)
{
    DeclareBaseFields(f);
    f.Add("m_Size", &BoxCollider::m_Size);
}

void BoxCollider::SetSize(const glm::vec3& size)
{
    // Stored before Reshape because DescribeShape reads m_Size; while the collider is
    // unregistered, Reshape does nothing and only the field changes.
    m_Size = size;
    Reshape();
}

void BoxCollider::DescribeShape(ColliderDesc& desc) const
{
    desc.Shape = ColliderShape::Box;
    desc.Size = m_Size;
}

}  // namespace engine
