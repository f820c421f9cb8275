/*
 * Derives world poses by recursing through the parents, and turns world-space setters into local
 * values. The matrix is a cache that LocalToWorld refills when stale, whereas Rotation and
 * LossyScale walk the chain on each call.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: translate, scale

namespace engine {

Transform* Transform::Parent() const
{
    SceneObject* parent = m_Owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalisedIfNeeded(rotation);
    m_LocalScale = scale;
    MarkWorldDirty();
}

const glm::mat4& Transform::LocalToWorld() const
{
    if (m_WorldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                          glm::scale(glm::mat4(1.0f), m_LocalScale);
        const Transform* parent = Parent();
        // Asking the parent freshens it too, so a fresh transform does not end up under a stale
        // one; MarkWorldDirty relies on that when it stops at a stale transform.
        m_LocalToWorld = parent ? parent->LocalToWorld() * local : local;
        m_WorldDirty = false;
    }
    return m_LocalToWorld;
}

glm::vec3 Transform::Position() const
{
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const
{
    const Transform* parent = Parent();
    return parent ? glm::normalize(parent->Rotation() * m_LocalRotation) : m_LocalRotation;
}

glm::vec3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * m_LocalScale : m_LocalScale;
}

void Transform::SetPosition(const glm::vec3& position)
{
    const Transform* parent = Parent();
    // Under an unrotated, unscaled parent at x = 10, a world x of 12 is stored as local 2.
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const glm::quat& rotation)
{
    const Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const
{
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const
{
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::MarkSubtreeDirty()
{
    m_WorldDirty = true;
    // Counts turns from fresh to stale, not sets: three setters in a row with no read between them
    // add 1 at most.
    ++m_PoseVersion;
    for (const auto& child : m_Owner.Children()) {
        child->GetTransform().MarkWorldDirty();  // a stale child's subtree is stale already
    }
}

}  // namespace engine
