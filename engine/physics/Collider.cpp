// Registration of colliders with the world's physics, and their shared fields.
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Collider::SetTrigger(bool isTrigger)
{
    m_IsTrigger = isTrigger;
    Reshape();
}

void Collider::SetCenter(const glm::vec3& center)
{
    m_Center = center;
    Reshape();
}

bool Collider::CompareTag(std::string_view tag) const
{
    return GetObject().CompareTag(tag);
}

ColliderDesc Collider::Describe() const
{
    ColliderDesc desc;
    DescribeShape(desc);
    // Written after DescribeShape, so the centre, trigger flag, layer and id set here replace
    // whatever a subclass put in those fields.
    desc.Center = m_Center;
    desc.IsTrigger = m_IsTrigger;
    desc.Layer = GetObject().Layer();
    desc.UserId = PhysicsSystem::UserIdOf(*this);
    return desc;
}

void Collider::OnEnable()
{
    PhysicsSystem::Of(GetWorld()).Register(*this);
}

void Collider::OnDisable()
{
    PhysicsSystem::Of(GetWorld()).Unregister(*this);
}

void Collider::Reshape()
{
    // A null id means the collider is not registered, so the setters then change only their fields
    // and never reach for the world. Nothing here assigns the id; that is left to PhysicsSystem, a
    // friend.
    if (!m_PhysicsId.IsNull()) {
        PhysicsSystem::Of(GetWorld()).Reshape(*this);
    }
}

}  // namespace engine
