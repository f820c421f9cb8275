// The follow-camera rig: each frame (in LateUpdate, after tweens have moved its settings) it
// places its own object at the follow target plus the follow offset, damped per axis, then
// moves it by the camera-space offset along the camera's own axes and turns it to the rig's
// rotation. The rig does not aim; whoever drives it sets the rotation.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <optional>

namespace engine {

class FollowCamera final : public Component {
public:
    static void DeclareFields(FieldList<FollowCamera>& f);
    // Makes "FollowCamera" known to templates and clones (safe to call again).
    static void RegisterType();

    void OnEnable() override;
    void LateUpdate() override;

    [[nodiscard]] SceneObject* FollowTarget() const { return m_FollowTarget.Get(); }
    // A new target; the rig glides to it with its damping (null: the rig stays where it is).
    void SetFollowTarget(SceneObject* target) { m_FollowTarget = target; }
    // The camera's place relative to the target, in world axes (or the target's, when bound).
    [[nodiscard]] const glm::vec3& FollowOffset() const { return m_FollowOffset; }
    void SetFollowOffset(const glm::vec3& offset) { m_FollowOffset = offset; }
    // A shift along the camera's own right, up and forward axes, after the follow.
    [[nodiscard]] const glm::vec3& CameraSpaceOffset() const { return m_CameraSpaceOffset; }
    void SetCameraSpaceOffset(const glm::vec3& offset) { m_CameraSpaceOffset = offset; }
    // Seconds to close 99 % of a gap along x (the run's lateral damping); 0 follows at once.
    [[nodiscard]] float LateralDamping() const { return m_Damping.x; }
    void SetLateralDamping(float seconds) { m_Damping.x = seconds; }
    // Damping of each axis of the follow, in seconds (x lateral, y up, z along the track).
    [[nodiscard]] const glm::vec3& Damping() const { return m_Damping; }
    void SetDamping(const glm::vec3& seconds) { m_Damping = seconds; }
    // The camera's world rotation.
    [[nodiscard]] const glm::quat& Rotation() const { return m_Rotation; }
    void SetRotation(const glm::quat& rotation) { m_Rotation = rotation; }
    [[nodiscard]] glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    // Jumps to the target at the next LateUpdate without damping (after a scene change).
    void Snap() { m_Followed.reset(); }

private:
    // The frame the follow offset and the damping are measured in.
    [[nodiscard]] glm::quat Frame(const SceneObject& target) const;

    Ref<SceneObject> m_FollowTarget;
    glm::vec3 m_FollowOffset{0.0f};
    glm::vec3 m_CameraSpaceOffset{0.0f};
    glm::vec3 m_Damping{0.0f};
    glm::quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_BindToTarget = false;  // false: world axes
    std::optional<glm::vec3> m_Followed;  // the damped followed point, before the camera-space offset
};

}  // namespace engine
