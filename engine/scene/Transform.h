// Local pose of a scene object (position, rotation, scale) relative to its parent, and the
// world pose derived from it. The world matrix is cached and recomputed only after a change
// to this transform or one of its ancestors.
#pragma once

#include "engine/core/Math.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : m_Owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& Owner() const { return m_Owner; }
    // The parent's transform, or nullptr for a root object.
    [[nodiscard]] Transform* Parent() const;

    // --- local pose ---
    [[nodiscard]] const glm::vec3& LocalPosition() const { return m_LocalPosition; }
    [[nodiscard]] const glm::quat& LocalRotation() const { return m_LocalRotation; }
    [[nodiscard]] const glm::vec3& LocalScale() const { return m_LocalScale; }
    [[nodiscard]] glm::vec3 LocalEulerAngles() const { return QuatToEuler(m_LocalRotation); }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    void SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    // --- world pose ---
    [[nodiscard]] glm::vec3 Position() const;
    [[nodiscard]] glm::quat Rotation() const;
    [[nodiscard]] glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    // Scale along the object's own axes as seen in the world (exact without skew).
    [[nodiscard]] glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

    [[nodiscard]] glm::vec3 Forward() const { return Rotation() * k_Forward; }
    [[nodiscard]] glm::vec3 Right() const { return Rotation() * k_Right; }
    [[nodiscard]] glm::vec3 Up() const { return Rotation() * k_Up; }

    [[nodiscard]] const glm::mat4& LocalToWorld() const;
    [[nodiscard]] glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

private:
    friend class SceneObject;
    void MarkWorldDirty();

    SceneObject& m_Owner;
    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    mutable glm::mat4 m_LocalToWorld{1.0f};
    mutable bool m_WorldDirty = true;
};

}  // namespace engine
