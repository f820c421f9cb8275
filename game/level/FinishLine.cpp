/*
 * Starts the bonus part of the run on the first contact with a player-tagged collider: the camera
 * changes view, then the stored zone check runs.
 */
#include "game/level/FinishLine.h"

#include "game/level/BonusZoneCheck.h"
#include "game/runner/CameraManager.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

void FinishLine::Cross()
{
    if (m_Crossed) {
        return;
    }
    // Set before the work below, so a crossing without a camera or a check still counts.
    m_Crossed = true;
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->ToBonusView();
    }
    if (!GetWorld().Services().Get<BonusZoneCheck>().Run()) {
        spdlog::warn("Finish line '{}' crossed with no level loader to size the bonus zone", GetObject().Name());
    }
}

void FinishLine::OnTriggerEnter(engine::Collider& other)
{
    if (other.CompareTag(k_PlayerTag)) {
        Cross();
    }
}

}  // namespace Tallowgate
