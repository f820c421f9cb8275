// Showing and hiding an attachment model by its scale.
#include "game/runner/GunAttachment.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

namespace Tallowgate {

void GunAttachment::DeclareFields(engine::FieldList<GunAttachment>& f)
{
    f.Add("m_GunAttachmentData", &GunAttachment::m_GunAttachmentData)
        .Add("m_MuzzleTransform", &GunAttachment::m_MuzzleTransform)
        .Add("m_ControlsColor", &GunAttachment::m_ControlsColor)
        .Add("m_MainColor", &GunAttachment::m_MainColor)
        .Add("m_SecondaryColor", &GunAttachment::m_SecondaryColor);
}

namespace {
// Shared by the animated branches of Show and Hide, so both take equally long.
constexpr float k_ScaleSeconds = 0.15f;
}

void GunAttachment::Show(bool animated)
{
    StopScaling();
    engine::Transform& transform = GetTransform();
    if (!animated) {
        transform.SetLocalScale(glm::vec3(1.0f));
        return;
    }
    // The pop starts from nothing even when the model is already visible, so an animated Show on a
    // fitted model plays again in full.
    transform.SetLocalScale(glm::vec3(0.0f));
    // OutBack swells a little past 1 before it settles there.
    engine::TweenSystem::Of(GetWorld()).Scale(transform, 1.0f, k_ScaleSeconds).SetEase(engine::Ease::OutBack);
}

void GunAttachment::Hide(bool animated)
{
    StopScaling();
    engine::Transform& transform = GetTransform();
    if (!animated) {
        // Only the scale changes: the object stays active, and its data, muzzle and colours can
        // still be read while it is hidden.
        transform.SetLocalScale(glm::vec3(0.0f));
        return;
    }
    // No starting scale is set here, unlike in Show. Linear easing does not overshoot, so the
    // scale never dips below zero, which would turn the model inside out.
    engine::TweenSystem::Of(GetWorld()).Scale(transform, 0.0f, k_ScaleSeconds).SetEase(engine::Ease::Linear);
}

void GunAttachment::StopScaling()
{
    engine::TweenSystem::Of(GetWorld()).Kill(engine::TweenTarget::Of(GetObject()), false);
}

}  // namespace Tallowgate
