// The slide reload: poses and the reload sequence.
#include "game/runner/PistolReload.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

// Moves a gun's body between three poses: pulled back at the start marker, hopped to the end
// marker, and home in the player's hands. Awake records the home pose that SetPlayerStatus and the
// end of the reload return to, so it must run while the body still stands there. The three pose
// methods share one sequence, m_Reload, and end a running one before they move the body.
void PistolReload::DeclareFields(engine::FieldList<PistolReload>& f)
{
    f.Add("m_GunBody", &PistolReload::m_GunBody)
        .Add("m_ReloadPosStart", &PistolReload::m_ReloadPosStart)
        .Add("m_ReloadPosEnd", &PistolReload::m_ReloadPosEnd);
}

void PistolReload::Awake()
{
    if (const engine::SceneObject* body = m_GunBody.Get()) {
        m_BaseGunBodyPos = body->GetTransform().LocalPosition();
        m_BaseGunBodyRot = body->GetTransform().LocalRotation();
    }
}

engine::SceneObject* PistolReload::Body()
{
    engine::SceneObject* body = m_GunBody.GetLive();
    if (!body && !m_Warned) {
        m_Warned = true;
        spdlog::warn("PistolReload on '{}': no gun body (m_GunBody); the gun shows no reload", GetObject().Name());
    }
    return body;
}

void PistolReload::SetNotLoadStatus()
{
    engine::SceneObject* body = Body();
    const engine::SceneObject* start = m_ReloadPosStart.GetLive();
    // Without a start marker the body stays as it is, and a running reload plays on.
    if (!body || !start) {
        return;
    }
    // Killed first, or the running tweens would overwrite the pose set below.
    m_Reload.Kill();
    body->GetTransform().SetPosition(start->GetTransform().Position());
    body->GetTransform().SetRotation(start->GetTransform().Rotation());
}

void PistolReload::SetPlayerStatus()
{
    engine::SceneObject* body = Body();
    if (!body) {
        return;
    }
    m_Reload.Kill();
    body->GetTransform().SetLocalPosition(m_BaseGunBodyPos);
    body->GetTransform().SetLocalRotation(m_BaseGunBodyRot);
}

void PistolReload::StartReloadAction(std::function<void()> onDone)
{
    engine::SceneObject* body = Body();
    const engine::SceneObject* end = m_ReloadPosEnd.GetLive();
    if (!body || !end) {
        // With nothing to animate, the callback runs at once, inside this call, so a caller
        // waiting on it still gets on.
        if (onDone) {
            onDone();
        }
        return;
    }
    // Finishes a running reload instead of dropping it, so its callback comes before the new
    // reload starts.
    m_Reload.Kill(true);
    engine::Transform& transform = body->GetTransform();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    m_Reload = tweens.CreateSequence(engine::TweenTarget::Of(*body));
    // Hop 0 to 0.8 s, with the turn done by 0.5 s; hold until 1.1 s; home at 1.4 s.
    m_Reload.Append(tweens.Jump(transform, end->GetTransform().Position(), k_HopHeight, 1, k_HopSeconds)
                        .SetEase(engine::Ease::Linear))
        .Join(tweens.LocalRotate(transform, m_BaseGunBodyRot, k_StraightenSeconds).SetEase(engine::Ease::Linear))
        .AppendInterval(k_HoldSeconds)
        .Append(tweens.LocalMove(transform, m_BaseGunBodyPos, k_HomeSeconds).SetEase(engine::Ease::Linear))
        .OnComplete([done = std::move(onDone)] {
            if (done) {
                done();
            }
        });
}

}  // namespace Tallowgate
