#include "game/level/RunnerLevelManager.h"

#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"
#include "game/level/ILevelReloadZone.h"
#include "game/level/LevelLoader.h"
#include "game/runner/CameraManager.h"
#include "game/runner/InputManager.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

void RunnerLevelManager::OnEnable()
{
    EventManager::Instance().Subscribe<GameOverEvent>(this);
}

void RunnerLevelManager::OnDisable()
{
    EventManager::Instance().Unsubscribe<GameOverEvent>(this);
}

void RunnerLevelManager::Start()
{
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->FollowPlayer(false);
    }
    LevelLoader& loader = LevelLoader::Instance();
    if (!loader.LevelRoot()) {
        loader.LoadLevel();
    }
    if (!m_MainGun.Get()) {
        m_MainGun = BuildCurrentGun();
    }
    PlayerController* player = PlayerController::Instance();
    if (!player) {
        spdlog::error("RunnerLevelManager: no runner in the scene; nothing can be played");
    } else if (engine::SceneObject* gun = m_MainGun.Get()) {
        player->SetUpMainGun(*gun);
    }
    GetWorld().GetTimers().After(
        k_SpawnGunDelaySeconds,
        [self = engine::Ref<RunnerLevelManager>(this)] {
            if (RunnerLevelManager* harness = self.Get()) {
                harness->SpawnGunInReloadZone();
            }
        },
        GetObject().Id());
}

engine::SceneObject* RunnerLevelManager::BuildCurrentGun()
{
    DataManager* data = DataManager::Instance();
    SaveManager* saves = SaveManager::Instance();
    if (!data || !saves) {
        spdlog::error("RunnerLevelManager: no {} to build the current gun from; the runner runs without one",
                      data ? "save store" : "data tables");
        return nullptr;
    }
    const int id = saves->GetGunBuildSaveData().CurrentGunId;
    PlayerGun* gun = PlayerGun::Instantiate(*data, id);
    if (!gun) {
        spdlog::error("RunnerLevelManager: gun {} could not be built; the runner runs without one", id);
        return nullptr;
    }
    return &gun->GetObject();
}

void RunnerLevelManager::SpawnGunInReloadZone()
{
    const LevelLoader* loader = LevelLoader::Existing();
    engine::SceneObject* markers = loader ? loader->MarkersRoot() : nullptr;
    if (ILevelReloadZone* zone = markers ? markers->GetComponentInChildren<ILevelReloadZone>() : nullptr) {
        zone->SpawnGun();
    }
}

void RunnerLevelManager::OnEvent(GameOverEvent)
{
    if (PlayerController* player = PlayerController::Instance()) {
        player->ResetPlayer();
    }
    if (InputManager* input = InputManager::Instance()) {
        input->Reset();
    }
    LevelLoader& loader = LevelLoader::Instance();
    loader.UnloadCurrentLevel();
    loader.LoadLevel();
    // The level built afresh has a new reload zone, which waits with a copy of the gun too.
    SpawnGunInReloadZone();
    ++m_Restarts;
}

}  // namespace Tallowgate
