// The prize area: what it shows and how reaching it ends the run.
#include "game/level/LevelPrizeZone.h"

#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelLoader.h"
#include "game/level/TrackContact.h"

#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

// Without a loader the level counts as being played, so the prize is still set up.
void LevelPrizeZone::Start()
{
    const LevelLoader* loader = LevelLoader::Existing();
    if (loader != nullptr && loader->LevelEditMode()) {
        return;
    }
    SetUpPrize(NextGunId());
}

int LevelPrizeZone::NextGunId()
{
    SaveManager* saves = SaveManager::Instance();
    if (saves == nullptr) {
        spdlog::warn("LevelPrizeZone: no save store to read the next gun from; the default prize is shown");
        // This 0 is then looked up like any other gun id, both for the preview and on arrival.
        return 0;
    }
    return saves->GetGunBuildSaveData().NextGunId;
}

void LevelPrizeZone::SetUpPrize(int gunId)
{
    engine::World& world = GetWorld();
    if (engine::SceneObject* old = m_Prize.Get()) {
        world.Destroy(*old);
    }
    // Cleared before the new prize is built, so the early return below leaves no reference to the
    // old one.
    m_Prize = nullptr;
    engine::SceneObject* spot = m_PrizePos.Get();
    if (spot == nullptr) {
        spot = &GetObject();
    }
    DataManager* data = DataManager::Instance();
    engine::SceneObject* prize = data ? data->InstantiateGunPreview(gunId) : nullptr;
    // The default is tried both when there is no data manager and when the gun gives no preview. A
    // template that throws leaves the prize null, so the check below ends the set-up.
    if (prize == nullptr && m_DefaultPrizeTemplate) {
        try {
            prize = &engine::Instantiate(world, *m_DefaultPrizeTemplate);
        } catch (const engine::ContentError& e) {
            spdlog::error("LevelPrizeZone '{}': the default prize \"{}\" could not be built; the platform stays empty: {}",
                          GetObject().Name(), m_DefaultPrizeTemplate->name, e.what());
        }
    }
    if (prize == nullptr) {
        spdlog::warn("LevelPrizeZone '{}': gun {} has no preview and there is no default prize; the platform stays empty",
                     GetObject().Name(), gunId);
        return;
    }
    prize->SetParent(spot, false);
    // Zeroed after parenting, so the prize sits exactly on the spot; an offset from its template
    // is dropped.
    prize->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    m_Prize = prize;
}

void LevelPrizeZone::OnPlayerArrived()
{
    if (m_PlayerArrived) {
        return;
    }
    // Set before the broadcast, so a listener that leads back here, or a second contact, cannot
    // end the run twice.
    m_PlayerArrived = true;
    // Read afresh instead of remembered from Start, so the event follows the record as it stands
    // on arrival. If it says 7 and the table has gun 7, the unlock event carries 7.
    const int next = NextGunId();
    const DataManager* data = DataManager::Instance();
    if (data != nullptr && data->FindGunData(next)) {
        EventManager::Instance().Broadcast(GameOverUnlockEvent{next});
    } else {
        EventManager::Instance().Broadcast(GameOverEvent{});
    }
}

void LevelPrizeZone::OnTriggerEnter(engine::Collider& other)
{
    if (IsRunner(other)) {
        OnPlayerArrived();
    }
}

}  // namespace Tallowgate
