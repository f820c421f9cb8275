// Local pose of a scene object (position, rotation, scale) relative to its parent, and the
// world pose derived from it. The world matrix is computed when asked for and cached; a change
// marks this transform and its descendants stale, and stops at any that are stale already
// (their descendants were marked with them), so a part moved every frame and never read
// costs a store and a flag test.
#pragma once

#include "engine/core/Math.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>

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
    void SetLocalPosition(const glm::vec3& position)
    {
        m_LocalPosition = position;
        MarkWorldDirty();
    }
    // Normalises `rotation` when it is not of unit length already.
    void SetLocalRotation(const glm::quat& rotation)
    {
        m_LocalRotation = NormalisedIfNeeded(rotation);
        MarkWorldDirty();
    }
    void SetLocalScale(const glm::vec3& scale)
    {
        m_LocalScale = scale;
        MarkWorldDirty();
    }
    void SetLocalEulerAngles(const glm::vec3& degrees)
    {
        m_LocalRotation = EulerToQuat(degrees);  // of unit length by construction
        MarkWorldDirty();
    }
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

    // Moves on whenever the world pose may have changed since it was last read (this
    // transform or a parent set, or a new parent): a system that keeps a copy of the pose
    // compares it to skip the objects that stood still.
    [[nodiscard]] std::uint32_t PoseVersion() const { return m_PoseVersion; }

private:
    friend class SceneObject;

    // How far the squared length of a rotation may be from 1 before it is normalised: the
    // rounding of a freshly made rotation, which normalising would not improve.
    static constexpr float k_UnitTolerance = 2.0f * std::numeric_limits<float>::epsilon();
    [[nodiscard]] static glm::quat NormalisedIfNeeded(const glm::quat& rotation)
    {
        const float lengthSquared = glm::dot(rotation, rotation);
        const float offUnit = lengthSquared - 1.0f;
        return offUnit <= k_UnitTolerance && offUnit >= -k_UnitTolerance ? rotation : glm::normalize(rotation);
    }
    void MarkWorldDirty()
    {
        if (!m_WorldDirty) {
            MarkSubtreeDirty();
        }
    }
    void MarkSubtreeDirty();

    SceneObject& m_Owner;
    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    mutable bool m_WorldDirty = true;  // next to the pose: a setter touches one cache line
    std::uint32_t m_PoseVersion = 0;   // + 1 each time the world pose turns stale
    mutable glm::mat4 m_LocalToWorld{1.0f};
};

}  // namespace engine
