/*
 * Drives the game from the SDK's ready signal through a cycle of workshop, run and result.
 * Start-up builds the preloaded managers and checks the data tables, and a failure there keeps the
 * machine in Init for the session. After that, bus events move it: StartRunEvent leads from
 * GunBuild to SetUpRunner, a game over leads to GameOver, and NextLevelEvent leads back to
 * GunBuild. The workshop and runner manager sets are built on entering their half and destroyed on
 * leaving it, while the preloaded set is not tracked for destruction.
 */
#include "game/core/GameMain.h"

#include "engine/platform/Haptics.h"
#include "engine/platform/HarborlightSdk.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Instantiate.h"
#include "game/data/DataManager.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelLoader.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIGunBuild.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"
#include "game/ui/UIUnlockWeapon.h"
#include "game/core/PoolManager.h"
#include "game/runner/CameraManager.h"
#include "game/runner/GunLoadController.h"
#include "game/runner/Inventory.h"
#include "game/runner/PlayerController.h"
#include "game/runner/ReloadZone.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace Tallowgate {

// The strings are the keys the scene data is matched by, so renaming one means changing the
// content with it.
void GameMain::DeclareFields(engine::FieldList<GameMain>& f)
{
    f.Add("m_PreloadedAssets", &GameMain::m_PreloadedAssets)
        .Add("m_GunBuildManagerTemplates", &GameMain::m_GunBuildManagerTemplates)
        .Add("m_RunnerManagerTemplates", &GameMain::m_RunnerManagerTemplates);
}

namespace {

constexpr int k_TargetFrameRate = 60;
// How a run ended, as the completion report names it.
constexpr const char* k_CompletedOutcome = "completed";
constexpr const char* k_PrizeOutcome = "prize";

// A table without a case here falls through to 0, which MissingTable reads as "no rows" and
// start-up then refuses. A new table therefore needs its own case.
std::size_t RowCount(const GameDataTables& tables, GameDataTables::Table table)
{
    switch (table) {
    case GameDataTables::Table::Guns:
        return tables.GunCount();
    case GameDataTables::Table::Crates:
        return tables.CrateCount();
    case GameDataTables::Table::CratesUnlock:
        return tables.CratesUnlockDatas().size();
    case GameDataTables::Table::BonusObstacle:
        return tables.BonusRowCount();
    }
    return 0;
}

}  // namespace

// GameOver has no enter handler bound: GameOver(const char*) does that state's work itself, around
// its ChangeState call.
GameMain::GameMain() : m_StateMachine("GameMain", {"Init", "Loading", "GunBuild", "SetUpRunner", "RunnerStart", "GameOver"})
{
    m_StateMachine.Bind("Init_Enter", [this] { Init_Enter(); });
    m_StateMachine.Bind("Loading_Enter", [this] { Loading_Enter(); });
    m_StateMachine.Bind("GunBuild_Enter", [this] { GunBuild_Enter(); });
    m_StateMachine.Bind("SetUpRunner_Enter", [this] { SetUpRunner_Enter(); });
}

// ---------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------

void GameMain::AwakeInstance()
{
    GetWorld().SetTargetFrameRate(k_TargetFrameRate);
    engine::ServiceRegistry& services = GetWorld().Services();
    services.Get<engine::Haptics>().Initialize();
    auto& sdk = services.Get<engine::HarborlightSdk>();
    // The listener holds a Ref instead of a raw `this`, so a ready signal that comes after this
    // object is gone does nothing. It is added before Initialize() so that a signal raised during
    // that call still finds it.
    sdk.AddReadyListener([self = engine::Ref<GameMain>(this)] {
        if (GameMain* game = self.Get()) {
            game->OnHarborlightReady();
        }
    });
    sdk.Initialize();
}

// Must stay paired with OnDisable. The bus accepts the same subscriber twice, so a second enable
// without the matching removal would call each OnEvent twice per broadcast.
void GameMain::OnEnable()
{
    auto& bus = EventManager::Instance();
    bus.Subscribe<StartRunEvent>(this);
    bus.Subscribe<GameOverEvent>(this);
    bus.Subscribe<GameOverUnlockEvent>(this);
    bus.Subscribe<NextLevelEvent>(this);
}

void GameMain::OnDisable()
{
    auto& bus = EventManager::Instance();
    bus.Unsubscribe<StartRunEvent>(this);
    bus.Unsubscribe<GameOverEvent>(this);
    bus.Unsubscribe<GameOverUnlockEvent>(this);
    bus.Unsubscribe<NextLevelEvent>(this);
}

void GameMain::Update()
{
    m_StateMachine.Update();
}

void GameMain::OnHarborlightReady()
{
    // A repeated ready signal must not enter Init again, since that would instantiate the
    // preloaded managers a second time.
    if (m_Started) {
        spdlog::info("GameMain: the SDK reported ready again; the game is already running");
        return;
    }
    m_Started = true;
    m_StateMachine.ChangeState(States::Init);
}

// ---------------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------------

void GameMain::Init_Enter()
{
    Initialize();
    // Returning without a state change leaves the machine in Init, a state in which none of the
    // event handlers act, so a later StartRunEvent is only logged.
    if (!m_StartupFailure.empty()) {
        // Playing on would show an empty workshop or lose saves; the session stops on this.
        spdlog::error("GameMain: the game cannot start: {}", m_StartupFailure);
        return;
    }
    m_StateMachine.ChangeState(States::Loading);
}

void GameMain::Loading_Enter()
{
    m_StateMachine.ChangeState(States::GunBuild);
}

void GameMain::GunBuild_Enter()
{
    LoadGunBuild();
}

void GameMain::SetUpRunner_Enter()
{
    LoadRunnerLevel();
}

// The preloaded set is built with no `keep` list, so DestroySet never reaches it and it stays
// through every workshop and run. The tables are checked only after the whole set was built, and
// the first failure found is the one reported.
void GameMain::Initialize()
{
    m_SceneController = std::make_unique<SceneController>(GetWorld().ActiveScene());
    // Every manager of the preloaded set is needed by both halves of the game.
    m_StartupFailure = InstantiateSet(m_PreloadedAssets, nullptr, "preloaded");
    if (m_StartupFailure.empty()) {
        m_StartupFailure = MissingTable();
    }
}

// Tries every slot even after a failure, so the log shows all problems at once, and returns the
// first failure, or an empty string when all were built. With the slots A, empty, B it builds A
// and B and returns "template slot 1 of the ... set is empty". Only ContentError is caught; other
// exceptions propagate. Initialize stops the game on the result, while the workshop and runner
// callers go on with whatever was built.
std::string GameMain::InstantiateSet(const std::vector<engine::TemplateRef>& templates,
                                     std::vector<engine::Ref<engine::SceneObject>>* keep, const char* setName)
{
    std::string firstFailure;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const engine::TemplateRef& tpl = templates[i];
        if (!tpl) {
            spdlog::warn("GameMain: template slot {} of the {} set is empty", i, setName);
            if (firstFailure.empty()) {
                firstFailure = "template slot " + std::to_string(i) + " of the " + setName + " set is empty";
            }
            continue;
        }
        try {
            engine::SceneObject& instance = engine::Instantiate(GetWorld(), *tpl);
            if (keep) {
                keep->emplace_back(instance);
            }
        } catch (const engine::ContentError& e) {
            spdlog::error("GameMain: the {} set's \"{}\" could not be built: {}", setName, tpl->name, e.what());
            if (firstFailure.empty()) {
                firstFailure = e.what();
            }
        }
    }
    spdlog::info("GameMain: {} set instantiated ({} templates)", setName, templates.size());
    return firstFailure;
}

// Returns a message for the first table that has a load error or no rows, or an empty string when
// all are filled. It needs the DataManager, so it runs after the preloaded set is built.
std::string GameMain::MissingTable()
{
    const DataManager* data = DataManager::Instance();
    if (data == nullptr) {
        return {};  // a preloaded set without tables (tools and tests); the game's own has one
    }
    const GameDataTables& tables = data->Tables();
    for (const GameDataTables::Table table : GameDataTables::k_AllTables) {
        const std::optional<CsvProblem>& error = tables.LoadError(table);
        if (error || RowCount(tables, table) == 0) {
            const std::string file = GameDataTables::FileOf(table);
            std::string why = error ? error->ToString() : "it has no rows";
            // rfind with position 0 is a prefix test. For a file "a.csv" (5 characters), "a.csv:
            // row 3" loses 5 + 2 characters and becomes "row 3".
            if (why.rfind(file + ": ", 0) == 0) {
                why.erase(0, file.size() + 2);  // the line names the file once
            }
            return file + ": the table did not load (" + why +
                   "); the game cannot run without it";
        }
    }
    return {};
}

void GameMain::LoadGunBuild()
{
    m_GunBuildManagers.clear();
    // Built before the Instance() lookups below, so that managers this set brings can be found by
    // them.
    InstantiateSet(m_GunBuildManagerTemplates, &m_GunBuildManagers, "workshop");
    if (CameraManager* camera = Required(CameraManager::Instance(), "CameraManager")) {
        camera->FollowGunLoader();
    }
    // The gun stands on the turntable with its fitted attachments before the screen opens.
    if (GunLoadController* loader = Required(GunLoadController::Instance(), "GunLoadController")) {
        loader->LoadGun();
    }
    // A missing UIManager logs one error and the && then skips the view lookup. With the manager
    // present, a missing view logs its own error.
    if (UIManager* ui = Required(UIManager::Existing(), "UIManager");
        ui && Required(ui->GetView<UIGunBuild>(), "UIGunBuild")) {
        ui->Show<UIGunBuild>(true);
    }
    if (UIMoneyPanel* panel = MoneyPanel()) {
        panel->Show();
    }
    Inventory::Instance().Reset();
}

// Null when either the manager or the panel is missing, with the error already logged, so callers
// only test the result.
UIMoneyPanel* GameMain::MoneyPanel()
{
    UIManager* ui = Required(UIManager::Existing(), "UIManager");
    return ui ? Required(ui->GetView<UIMoneyPanel>(), "UIMoneyPanel") : nullptr;
}

// References whose object is already gone are skipped. As destruction waits for the end of the
// frame, the workshop managers still exist while LoadRunnerLevel finishes its steps.
void GameMain::DestroySet(std::vector<engine::Ref<engine::SceneObject>>& set)
{
    for (const auto& manager : set) {
        if (engine::SceneObject* object = manager.Get()) {
            GetWorld().Destroy(*object);  // gone at the end of the frame
        }
    }
    set.clear();
}

void GameMain::UnloadGunBuild()
{
    DestroySet(m_GunBuildManagers);
}

void GameMain::HideWorkshopScreen()
{
    UIManager* ui = Required(UIManager::Existing(), "UIManager");
    if (UIGunBuild* screen = ui ? Required(ui->GetView<UIGunBuild>(), "UIGunBuild") : nullptr) {
        screen->Hide();
    }
}

// The order matters: the runner set comes first, then the gun is handed over, and only then is the
// workshop set destroyed. The level is loaded before the reload zone is looked up, because the
// zone comes with the level.
void GameMain::LoadRunnerLevel()
{
    m_RunnerManagers.clear();
    InstantiateSet(m_RunnerManagerTemplates, &m_RunnerManagers, "runner");
    // The workshop gun moves onto the runner, so it outlives the workshop set.
    if (GunLoadController* loader = Required(GunLoadController::Instance(), "GunLoadController")) {
        loader->LoadPlayerGun();
    }
    if (CameraManager* camera = Required(CameraManager::Instance(), "CameraManager")) {
        camera->FollowPlayer(true);
    }
    UnloadGunBuild();
    HideWorkshopScreen();
    LevelLoader::Instance().LoadLevel();
    if (UIMoneyPanel* panel = MoneyPanel()) {
        panel->Hide();
    }
    // The level's reload zone waits with a copy of the gun the runner carries (a level whose
    // marker has no zone has nothing to wait with).
    if (ReloadZone* zone = ReloadZone::Instance()) {
        zone->SpawnGun();
    }
    Inventory::Instance().AddTmpMoney(0);
    GetWorld().Services().Get<engine::HarborlightSdk>().LevelStarted(CurrentGameLevel());
}

// Hands back the pointer it was given, so a lookup can be wrapped inside an `if`: null logs the
// name and the guarded step is skipped, while the rest of the transition goes on.
template <typename T>
T* GameMain::Required(T* manager, const char* name)
{
    if (!manager) {
        spdlog::error("GameMain: no {} in the manager sets; its step is skipped", name);
    }
    return manager;
}

int GameMain::CurrentGameLevel() const
{
    SaveManager* saves = SaveManager::Instance();
    if (!saves) {
        spdlog::error("GameMain: no save store in the preloaded set; reporting level 0");
        return 0;
    }
    return saves->GetPlayerSaveData().GameLevel;
}

void GameMain::UnloadRunnerLevel()
{
    LevelLoader::Instance().UnloadCurrentLevel();
    DestroySet(m_RunnerManagers);
    // The pool manager is not wrapped in Required here, so without one the release is passed over
    // silently.
    if (PoolManager* pools = PoolManager::Instance()) {
        pools->releaseAll("Money");
    }
}

// The state stays SetUpRunner throughout, so the GameOverEvent that the unlock screen sends later
// is still accepted. An event left at its default UnlockGunId of 0 takes the plain ending with the
// outcome "prize".
void GameMain::UnlockWeapon(int gunId)
{
    if (SaveManager* saves = SaveManager::Instance()) {
        saves->GetPlayerSaveData().ResetSpecialLevel();
    }
    if (PlayerController* runner = Required(PlayerController::Instance(), "PlayerController")) {
        runner->StopAll();
    }
    if (gunId <= 0) {
        // Nothing to show; waiting for the screen's own game over would leave the run standing.
        spdlog::warn("GameMain: prize reached with gun id {}, which names no gun; the run ends plainly", gunId);
        GameOver(k_PrizeOutcome);
        return;
    }
    ShowUnlockWeapon(gunId);
}

void GameMain::ShowUnlockWeapon(int gunId)
{
    UIManager* ui = UIManager::Existing();
    UIUnlockWeapon* screen = ui ? ui->GetView<UIUnlockWeapon>() : nullptr;
    if (screen == nullptr) {
        // Without the screen the result follows at once: reaching the prize never leaves the
        // run waiting.
        spdlog::info("GameMain: prize reached for gun {}; there is no unlock screen yet, so the run ends plainly",
                     gunId);
        GameOver(k_PrizeOutcome);
        return;
    }
    // The screen ends the run from its claim button (or at once for a gun without data); that
    // game over is the prize's.
    m_PendingOutcome = k_PrizeOutcome;
    // The pending outcome has to be set before this call, because the screen may raise the game
    // over from inside it.
    screen->ShowUnlockWeapon(gunId);
}

void GameMain::GameOver()
{
    // Reads the pending outcome and puts "completed" back in one step, so "prize" labels a single
    // run: a prize run reports "prize", and the next ordinary one reports "completed" again.
    GameOver(std::exchange(m_PendingOutcome, k_CompletedOutcome));
}

void GameMain::GameOver(const char* outcome)
{
    // From here no pickup changes the reward, so the report and the result screen agree.
    Inventory& inventory = Inventory::Instance();
    inventory.EndRun();
    // The level before the advance: the same number that was reported as started.
    GetWorld().Services().Get<engine::HarborlightSdk>().LevelCompleted(
        CurrentGameLevel(), engine::LevelResult{outcome, inventory.TmpMoney()});
    // Leaving SetUpRunner is what makes AcceptsIn turn away a further GameOverEvent, so one run is
    // not reported twice.
    m_StateMachine.ChangeState(States::GameOver);
    if (PlayerController* runner = Required(PlayerController::Instance(), "PlayerController")) {
        runner->StopAll();
    }
    if (UIManager* ui = Required(UIManager::Existing(), "UIManager")) {
        if (Required(ui->GetView<UIGameOver>(), "UIGameOver")) {
            ui->Show<UIGameOver>(true);
        }
    }
    // Comes after the completion report, which has to read the level number before this call moves
    // it on.
    LevelLoader::Instance().LevelComplete();
}

// ---------------------------------------------------------------------------------------
// Events: each acts only in the state its transition leaves from
// ---------------------------------------------------------------------------------------

bool GameMain::AcceptsIn(States from, const char* eventName) const
{
    if (m_StateMachine.IsIn(from)) {
        return true;
    }
    // Current() is empty when no state has been entered yet, hence the "(none)" fallback in the
    // log line.
    const auto current = m_StateMachine.Current();
    spdlog::info("GameMain: {} ignored in state {}", eventName,
                 current ? m_StateMachine.Name(*current) : std::string_view("(none)"));
    return false;
}

void GameMain::OnEvent(StartRunEvent)
{
    // A second click on the start button finds the machine out of GunBuild and is only logged, so
    // the runner set is not built twice.
    if (AcceptsIn(States::GunBuild, "StartRunEvent")) {
        m_StateMachine.ChangeState(States::SetUpRunner);
    }
}

void GameMain::OnEvent(GameOverEvent)
{
    // SetUpRunner covers the whole run, not just its set-up: the machine stays there until the
    // game over.
    if (AcceptsIn(States::SetUpRunner, "GameOverEvent")) {
        GameOver();
    }
}

void GameMain::OnEvent(GameOverUnlockEvent eventInstance)
{
    if (AcceptsIn(States::SetUpRunner, "GameOverUnlockEvent")) {
        UnlockWeapon(eventInstance.UnlockGunId);
    }
}

void GameMain::OnEvent(NextLevelEvent)
{
    if (AcceptsIn(States::GameOver, "NextLevelEvent")) {
        // The old level and runner managers are given up before the workshop is entered, as
        // LoadGunBuild does not clean up after a run.
        UnloadRunnerLevel();
        m_StateMachine.ChangeState(States::GunBuild);
    }
}

}  // namespace Tallowgate
