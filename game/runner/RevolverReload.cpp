// The revolver reload: poses and the reload sequence.
#include "game/runner/RevolverReload.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

namespace {
// Puts a revolver's body and cylinder into a waiting pose or their home pose, or animates them
// home. Awake records the local home poses, so it has to run while the parts still stand as they
// were built. The two status calls snap the parts at once, while StartReloadAction moves them home
// from wherever they stand. All three get the parts through Parts and end the shared m_Reload
// sequence before they pose anything, so an older reload does not go on moving the same parts.
void TakePose(engine::SceneObject& part, const engine::SceneObject* marker)
{
    if (marker) {
        part.GetTransform().SetPosition(marker->GetTransform().Position());
        part.GetTransform().SetRotation(marker->GetTransform().Rotation());
    }
}
}  // namespace

void RevolverReload::DeclareFields(engine::FieldList<RevolverReload>& f)
{
    f.Add("m_GunBody", &RevolverReload::m_GunBody)
        .Add("m_Magazine", &RevolverReload::m_Magazine)
        .Add("m_MagazineUnloadPos", &RevolverReload::m_MagazineUnloadPos)
        .Add("m_GunBodyUnloadPos", &RevolverReload::m_GunBodyUnloadPos)
        .Add("m_GunBodyStepPos", &RevolverReload::m_GunBodyStepPos);
}

void RevolverReload::Awake()
{
    // Home is kept in local space, so it stays right while the gun moves with its parent. A part
    // that is missing here keeps the header's zero position and unturned rotation.
    if (const engine::SceneObject* body = m_GunBody.Get()) {
        m_BaseGunBodyPos = body->GetTransform().LocalPosition();
        m_BaseGunBodyRot = body->GetTransform().LocalRotation();
    }
    if (const engine::SceneObject* cylinder = m_Magazine.Get()) {
        m_BaseMagazinePos = cylinder->GetTransform().LocalPosition();
        m_BaseMagazineRot = cylinder->GetTransform().LocalRotation();
    }
}

// Both out-parameters are written even when the result is false, and either may then be null, so
// callers leave before using them.
bool RevolverReload::Parts(engine::SceneObject*& body, engine::SceneObject*& cylinder)
{
    body = m_GunBody.GetLive();
    cylinder = m_Magazine.GetLive();
    if ((!body || !cylinder) && !m_Warned) {
        m_Warned = true;
        spdlog::warn("RevolverReload on '{}': no {} ({}); the gun shows no reload", GetObject().Name(),
                     body ? "cylinder" : "gun body", body ? "m_Magazine" : "m_GunBody");
    }
    return body && cylinder;
}

void RevolverReload::SetNotLoadStatus()
{
    engine::SceneObject* body = nullptr;
    engine::SceneObject* cylinder = nullptr;
    if (!Parts(body, cylinder)) {
        return;
    }
    m_Reload.Kill();
    // The markers give world poses. The body goes first: if the cylinder hangs under it, the
    // cylinder is carried along and then still lands on its own marker.
    TakePose(*body, m_GunBodyUnloadPos.GetLive());
    TakePose(*cylinder, m_MagazineUnloadPos.GetLive());
}

void RevolverReload::SetPlayerStatus()
{
    engine::SceneObject* body = nullptr;
    engine::SceneObject* cylinder = nullptr;
    if (!Parts(body, cylinder)) {
        return;
    }
    m_Reload.Kill();
    body->GetTransform().SetLocalPosition(m_BaseGunBodyPos);
    body->GetTransform().SetLocalRotation(m_BaseGunBodyRot);
    cylinder->GetTransform().SetLocalPosition(m_BaseMagazinePos);
    cylinder->GetTransform().SetLocalRotation(m_BaseMagazineRot);
}

void RevolverReload::StartReloadAction(std::function<void()> onDone)
{
    engine::SceneObject* body = nullptr;
    engine::SceneObject* cylinder = nullptr;
    const engine::SceneObject* step = m_GunBodyStepPos.GetLive();
    // Without a part or the step marker there is nothing to play, and onDone runs inside this
    // call, so a caller waiting for it is not held up.
    if (!Parts(body, cylinder) || !step) {
        if (onDone) {
            onDone();
        }
        return;
    }
    m_Reload.Kill(true);
    engine::Transform& bodyTransform = body->GetTransform();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    m_Reload = tweens.CreateSequence(engine::TweenTarget::Of(*body));
    // Append starts a step after the last one and Join runs beside it: cylinder 0 to 0.3 s, hold
    // to 0.5, body step to 1.0, hold to 1.3, home at 1.6. The step marker's world position is read
    // once, here.
    m_Reload.Append(tweens.LocalMove(cylinder->GetTransform(), m_BaseMagazinePos, k_CylinderSeconds)
                        .SetEase(engine::Ease::Linear))
        // The cylinder also turns back, or it would stay tipped in the player's hands.
        .Join(tweens.LocalRotate(cylinder->GetTransform(), m_BaseMagazineRot, k_CylinderSeconds).SetEase(engine::Ease::Linear))
        .AppendInterval(k_CylinderHoldSeconds)
        .Append(tweens.Move(bodyTransform, step->GetTransform().Position(), k_StepSeconds).SetEase(engine::Ease::Linear))
        .Join(tweens.LocalRotate(bodyTransform, m_BaseGunBodyRot, k_StepSeconds).SetEase(engine::Ease::Linear))
        .AppendInterval(k_StepHoldSeconds)
        .Append(tweens.LocalMove(bodyTransform, m_BaseGunBodyPos, k_HomeSeconds).SetEase(engine::Ease::Linear))
        .OnComplete([done = std::move(onDone)] {
            // Calling an empty std::function throws, so a reload started without a callback is
            // checked for here.
            if (done) {
                done();
            }
        });
}

}  // namespace Tallowgate
