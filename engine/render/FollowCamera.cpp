// The follow rig's frame step: damped follow, camera-space offset, rotation.
#include "engine/render/FollowCamera.h"

#include "engine/core/Math.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <cmath>

namespace engine {

void FollowCamera::DeclareFields(FieldList<FollowCamera>& f)
{
    f.Add("m_FollowTarget", &FollowCamera::m_FollowTarget)
        .Add("m_FollowOffset", &FollowCamera::m_FollowOffset)
        .Add("m_CameraSpaceOffset", &FollowCamera::m_CameraSpaceOffset)
        .Add("m_Damping", &FollowCamera::m_Damping)
        .Add("m_Rotation", &FollowCamera::m_Rotation)
        .Add("m_BindToTarget", &FollowCamera::m_BindToTarget);
}

namespace {

// -ln(0.01): with this rate a gap shrinks to 1 % over the damping time.
constexpr float k_DampingRate = 4.60517f;

float Damp(float gap, float dampingSeconds, float dt)
{
    if (dampingSeconds <= 0.0f || dt <= 0.0f) {
        // An undamped axis closes its whole gap even when no time has passed; a damped one stands
        // still then. Returning here also keeps a zero damping time out of the division below.
        return dampingSeconds <= 0.0f ? gap : 0.0f;
    }
    // The exponential makes the result independent of the frame rate. With a damping time of 1 s,
    // a step of 0.5 s closes 90 % of the gap, and a second one leaves 1 %, as a single step of 1 s
    // would.
    return gap * (1.0f - std::exp(-k_DampingRate * dt / dampingSeconds));
}

}  // namespace

void FollowCamera::RegisterType()
{
    ComponentRegistry::Instance().Register<FollowCamera>("FollowCamera");
}

void FollowCamera::OnEnable()
{
    Snap();  // a rig switched on starts where it belongs, not gliding in from where it was
}

glm::quat FollowCamera::Frame(const SceneObject& target) const
{
    // Bound, the follow offset and the damping axes turn with the target; otherwise both keep to
    // the world's axes.
    return m_BindToTarget ? target.GetTransform().Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void FollowCamera::LateUpdate()
{
    Transform& self = GetTransform();
    if (SceneObject* target = m_FollowTarget.Get()) {
        const glm::quat frame = Frame(*target);
        const glm::vec3 wanted = target->GetTransform().Position() + frame * m_FollowOffset;
        // With no followed point yet, start at the wanted one: the gap is then zero and nothing
        // glides.
        if (!m_Followed) {
            m_Followed = wanted;
        }
        // The gap is turned into the frame's axes so that each damping component acts on its own
        // axis; the step is turned back before it is added.
        const glm::vec3 gap = glm::conjugate(frame) * (wanted - *m_Followed);
        const float dt = GetWorld().DeltaTime();
        const glm::vec3 step{Damp(gap.x, m_Damping.x, dt), Damp(gap.y, m_Damping.y, dt), Damp(gap.z, m_Damping.z, dt)};
        *m_Followed += frame * step;
    }
    if (m_Followed) {
        // The camera-space offset is added after damping and kept out of m_Followed, so it follows
        // the rotation at once and does not pile up. Without a target, the last followed point
        // still holds the rig in place.
        self.SetPosition(*m_Followed + m_Rotation * m_CameraSpaceOffset);
    }
    self.SetRotation(m_Rotation);
}

glm::vec3 FollowCamera::EulerAngles() const
{
    return QuatToEuler(m_Rotation);
}

void FollowCamera::SetEulerAngles(const glm::vec3& degrees)
{
    // Only stored here; the transform takes it in LateUpdate.
    m_Rotation = EulerToQuat(degrees);
}

}  // namespace engine
