/*
 * Plays one level in a loop. Start prepares the level, the gun and the money count, Update passes
 * changes of the count to the panel, and either game-over event leads to Restart, which unloads
 * the level, builds it again and begins a new count. The money collected is a difference: the
 * wallet's run money now, less the amount noted when the run began. StartCounting therefore comes
 * last in both Start and Restart, so that the new run begins at zero whatever the wallet holds by
 * then.
 */
#include "game/level/RunnerLevelManager.h"

#include "game/core/PoolManager.h"
#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"
#include "game/level/ILevelReloadZone.h"
#include "game/level/LevelLoader.h"
#include "game/runner/CameraManager.h"
#include "game/runner/InputManager.h"
#include "game/runner/Inventory.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

void RunnerLevelManager::OnEnable()
{
    // Each subscription here has its counterpart in OnDisable. An event added to one must be added
    // to the other, or the harness stays registered while disabled.
    EventManager::Instance().Subscribe<GameOverEvent>(this);
    EventManager::Instance().Subscribe<GameOverUnlockEvent>(this);
}

void RunnerLevelManager::OnDisable()
{
    EventManager::Instance().Unsubscribe<GameOverEvent>(this);
    EventManager::Instance().Unsubscribe<GameOverUnlockEvent>(this);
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
    // A gun already set in the field is kept; only an empty reference is filled from the save. The
    // build can fail, so the reference is tested again before the gun is handed to the player.
    if (!m_MainGun.Get()) {
        m_MainGun = BuildCurrentGun();
    }
    PlayerController* player = PlayerController::Instance();
    if (!player) {
        spdlog::error("RunnerLevelManager: no runner in the scene; nothing can be played");
    } else if (engine::SceneObject* gun = m_MainGun.Get()) {
        player->SetUpMainGun(*gun);
    }
    // The callback runs later, so it holds a Ref instead of a bare this and does nothing when the
    // Ref yields null.
    GetWorld().GetTimers().After(
        k_SpawnGunDelaySeconds,
        [self = engine::Ref<RunnerLevelManager>(this)] {
            if (RunnerLevelManager* harness = self.Get()) {
                harness->SpawnGunInReloadZone();
            }
        },
        GetObject().Id());
    if (SaveManager* saves = SaveManager::Instance(); saves && saves->GetPlayerSaveData().GameLevel == 1) {
        spdlog::warn("RunnerLevelManager: the saved progress is on its first run, whose reward is fixed at {} "
                     "whatever is picked up: the money collected shows the rise to it, not the pickups",
                     Inventory::k_FirstLevelReward);
    }
    if (UIMoneyPanel* panel = Panel()) {
        panel->Show();
    }
    StartCounting();
}

void RunnerLevelManager::Update()
{
    if (!m_Counting) {
        return;
    }
    // With 50 in the wallet at the start and 65 now, 15 is sent to the panel once; frames with the
    // same total send nothing. The total is noted even when there is no panel.
    if (const int collected = Collected(); collected != m_Shown) {
        m_Shown = collected;
        if (UIMoneyPanel* panel = Panel()) {
            panel->UpdateMoney(collected, true);
        }
    }
}

UIMoneyPanel* RunnerLevelManager::Panel()
{
    const UIManager* ui = UIManager::Existing();
    return ui ? ui->GetView<UIMoneyPanel>() : nullptr;
}

int RunnerLevelManager::Collected() const
{
    const Inventory* wallet = Inventory::Existing();
    // Both tests form the condition, so a missing wallet gives 0.
    return m_Counting && wallet ? wallet->TmpMoney() - m_RunStartMoney : 0;
}

void RunnerLevelManager::StartCounting()
{
    // The scene's wallet, or one made now (it has nothing to set in the editor).
    m_RunStartMoney = Inventory::Instance().TmpMoney();
    m_Counting = true;
    // Matches the 0 handed to the panel below, so Update stays quiet until the first money comes
    // in.
    m_Shown = 0;
    if (UIMoneyPanel* panel = Panel()) {
        panel->UpdateMoney(0, false);
    }
}

engine::SceneObject* RunnerLevelManager::BuildCurrentGun()
{
    DataManager* data = DataManager::Instance();
    SaveManager* saves = SaveManager::Instance();
    // The save gives the gun's id and the data tables are needed to build it, so neither is enough
    // alone. When both are missing, the message names the tables.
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
    // A level without markers or without a reload zone is accepted quietly: no copy is spawned.
    if (ILevelReloadZone* zone = markers ? markers->GetComponentInChildren<ILevelReloadZone>() : nullptr) {
        zone->SpawnGun();
    }
}

void RunnerLevelManager::OnEvent(GameOverEvent)
{
    Restart();
}

void RunnerLevelManager::OnEvent(GameOverUnlockEvent)
{
    Restart();
}

void RunnerLevelManager::Restart()
{
    // Logged before StartCounting moves the baseline, while the ended run's total can still be
    // read. The counter rises only at the end of the restart, hence the + 1: the first run is
    // logged as 1 while m_Restarts is 0.
    spdlog::info("RunnerLevelManager: run {} is over, collected {}", m_Restarts + 1, Collected());
    if (PlayerController* player = PlayerController::Instance()) {
        player->ResetPlayer();
    }
    if (InputManager* input = InputManager::Instance()) {
        input->Reset();
    }
    LevelLoader& loader = LevelLoader::Instance();
    // The old level and its loose coins go before the new one is built, so the release by name
    // concerns only what the ended run left.
    loader.UnloadCurrentLevel();
    if (PoolManager* pools = PoolManager::Instance()) {
        pools->releaseAll("Money");  // coins dropped and not picked up go back, as after a real run
    }
    loader.LoadLevel();
    // The level built afresh has a new reload zone, which waits with a copy of the gun too.
    SpawnGunInReloadZone();
    ++m_Restarts;
    StartCounting();
}

}  // namespace Tallowgate
