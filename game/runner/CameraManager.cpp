// The camera views. Every view sets the follow target first, then the lateral damping where
// it has one, then writes or glides the offsets and the rotation. Only the reload-zone glide
// is remembered, so a later view cuts it short; run and bonus glides always run to their end.
#include "game/runner/CameraManager.h"

#include "engine/scene/FieldList.h"
#include "game/runner/PlayerController.h"

#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

void CameraManager::DeclareFields(engine::FieldList<CameraManager>& f)
{
    f.Add("m_VirtualCamera", &CameraManager::m_VirtualCamera);
}

// Each preset lists the follow offset, the camera-space offset and the Euler angles, in that
// order.
const CameraManager::Preset CameraManager::k_GunLoaderView{{5.7f, 1.36f, 0.0f}, {0.0f, 0.0f, 0.0f}, {26.0f, -90.0f, 0.0f}};
const CameraManager::Preset CameraManager::k_PlayerView{{0.7f, 5.2f, -9.7f}, {0.0f, 1.6f, 0.0f}, {28.069f, -4.5f, 0.0f}};
// The zero camera-space offset here is never written, because FollowReloadZone glides without that
// part.
const CameraManager::Preset CameraManager::k_ReloadZoneView{{7.82f, 3.07f, -6.76f}, {0.0f, 0.0f, 0.0f}, {15.6f, -48.1f, 0.0f}};
const CameraManager::Preset CameraManager::k_BonusView{{0.7f, 4.2f, -9.7f}, {0.0f, 1.6f, 0.0f}, {20.0f, -4.5f, 0.0f}};

// ---- Hooks ------------------------------------------------------------------------------

void CameraManager::Awake()
{
    (void)s_Instance.Claim(*this);
}

void CameraManager::OnDestroy()
{
    s_Instance.Release(*this);
}

void CameraManager::Announce(TargetSlot& slot, engine::SceneObject* target)
{
    // The slots use NewestWins, so a claim replaces an earlier target. A null resets the slot
    // whoever announced it.
    if (target) {
        (void)slot.Claim(*target);
    } else {
        slot.Reset();
    }
}

// ---- Views ------------------------------------------------------------------------------

void CameraManager::FollowGunLoader()
{
    engine::FollowCamera* rig = RequireRig("FollowGunLoader");
    if (!rig) {
        return;
    }
    SetTarget(*rig, s_GunLoaderTarget.Get(), "FollowGunLoader");
    rig->SetLateralDamping(k_GunLoaderDamping);
    // A glide towards the run or bonus view would keep writing its values over the workshop's.
    engine::TweenSystem::Of(GetWorld()).Kill(GlideKey());
    Apply(*rig, k_GunLoaderView);
}

// Both forms end at the same preset. The direct form writes it in this call, while the animated
// one lets tweens write it over the following frames.
void CameraManager::FollowPlayer(bool animated)
{
    engine::FollowCamera* rig = RequireRig("FollowPlayer");
    if (!rig) {
        return;
    }
    SetTarget(*rig, PlayerObject(), "FollowPlayer");
    rig->SetLateralDamping(k_RunDamping);
    if (!animated) {
        Apply(*rig, k_PlayerView);
        return;
    }
    // The reload-zone glide writes the same follow offset and rotation. Finishing it first keeps
    // two sequences from driving the rig at once.
    CompleteRememberedSequence();
    Glide(*rig, k_PlayerView, k_PlayerGlideSeconds, true, GlideKey());
}

void CameraManager::FollowReloadZone()
{
    engine::FollowCamera* rig = RequireRig("FollowReloadZone");
    if (!rig) {
        return;
    }
    SetTarget(*rig, s_ReloadZoneTarget.Get(), "FollowReloadZone");
    rig->SetLateralDamping(k_RunDamping);
    CompleteRememberedSequence();
    // Kept in m_Sequence so that the next gliding view can complete it. It is made under the rig
    // itself and not under GlideKey, which is why FollowGunLoader's kill does not reach it.
    m_Sequence = Glide(*rig, k_ReloadZoneView, k_ReloadZoneGlideSeconds, false, engine::TweenTarget::Of(*rig));
}

// Lateral damping is not touched, so the rig keeps that of the view before: 0.5 after the run or
// reload view, 0 after the workshop view.
void CameraManager::ToBonusView()
{
    engine::FollowCamera* rig = RequireRig("ToBonusView");
    if (!rig) {
        return;
    }
    SetTarget(*rig, PlayerObject(), "ToBonusView");
    CompleteRememberedSequence();
    // Coming from the settled run view, the offset's height falls from 5.2 to 4.2 and the pitch
    // from 28.069 to 20 degrees; the other values are equal in both presets.
    Glide(*rig, k_BonusView, k_BonusGlideSeconds, true, GlideKey());
}

// ---- Helpers ----------------------------------------------------------------------------

engine::FollowCamera* CameraManager::RequireRig(const char* view) const
{
    engine::FollowCamera* rig = m_VirtualCamera.GetLive();
    if (!rig) {
        spdlog::warn("CameraManager.{}: '{}' has no follow camera (m_VirtualCamera); the view is not set", view,
                     GetObject().Name());
    }
    return rig;
}

engine::SceneObject* CameraManager::PlayerObject()
{
    PlayerController* player = PlayerController::Instance();
    return player ? &player->GetObject() : nullptr;
}

void CameraManager::SetTarget(engine::FollowCamera& rig, engine::SceneObject* target, const char* view)
{
    // A missing target does not cancel the view: the callers carry on and still set the offsets
    // and the rotation.
    if (!target) {
        spdlog::warn("CameraManager.{}: the object to follow is not there; the camera keeps its target", view);
        return;
    }
    rig.SetFollowTarget(target);
}

void CameraManager::Apply(engine::FollowCamera& rig, const Preset& preset)
{
    rig.SetFollowOffset(preset.FollowOffset);
    rig.SetCameraSpaceOffset(preset.CameraSpaceOffset);
    rig.SetEulerAngles(preset.Euler);
}

void CameraManager::CompleteRememberedSequence()
{
    // Passing true makes the kill finish the sequence at its end values instead of leaving the rig
    // halfway.
    m_Sequence.Kill(true);
    m_Sequence.Reset();
}

engine::TweenTarget CameraManager::GlideKey() const
{
    const engine::FollowCamera* rig = m_VirtualCamera.Get();
    // Built from this manager and the rig's id, so the same pair gives the same key on each call.
    // That lets a later kill find glides whose sequences were not stored.
    return engine::TweenTarget::ByKey(this, rig ? rig->Id() : engine::ObjectId{});
}

engine::Sequence CameraManager::Glide(engine::FollowCamera& rig, const Preset& preset, float seconds,
                                      bool withCameraSpaceOffset, engine::TweenTarget target)
{
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // The tweens outlive this call, and the rig may be destroyed while they run. The lambdas hold
    // this reference and check it on each use, so a vanished rig is neither read nor written.
    const engine::Ref<engine::FollowCamera> ref(rig);
    engine::Sequence sequence = tweens.CreateSequence(target);
    // The first tween is appended and the others are joined to it, so they run side by side and
    // the glide lasts `seconds` in total, not the sum of its parts.
    sequence.Append(tweens.To<glm::vec3>(
        [ref] { return ref ? ref->FollowOffset() : glm::vec3(0.0f); },
        [ref](const glm::vec3& v) {
            if (ref) {
                ref->SetFollowOffset(v);
            }
        },
        preset.FollowOffset, seconds));
    // When this is skipped the rig keeps its present value: going from the run view to the reload
    // zone leaves the offset at (0, 1.6, 0).
    if (withCameraSpaceOffset) {
        sequence.Join(tweens.To<glm::vec3>(
            [ref] { return ref ? ref->CameraSpaceOffset() : glm::vec3(0.0f); },
            [ref](const glm::vec3& v) {
                if (ref) {
                    ref->SetCameraSpaceOffset(v);
                }
            },
            preset.CameraSpaceOffset, seconds));
    }
    // Turned as a quaternion, so the rig moves between two orientations instead of having its
    // three angles tweened separately.
    sequence.Join(tweens.To<glm::quat>(
        [ref] { return ref ? ref->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f); },
        [ref](const glm::quat& q) {
            if (ref) {
                ref->SetRotation(q);
            }
        },
        engine::EulerToQuat(preset.Euler), seconds));
    return sequence;
}

}  // namespace Tallowgate
