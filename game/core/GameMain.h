// The spine of the game: the top-level state machine. It starts the game when the publisher
// SDK is ready, builds the preloaded manager set once, and swaps the workshop set and the
// runner set in and out as the player goes between the workshop and the run.
#pragma once

#include "engine/scene/FieldListFwd.h"
#include "engine/time/StateMachine.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/SceneController.h"
#include "game/core/Singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace Tallowgate {

enum class States : std::int32_t {
    Init = 0,
    Loading = 1,
    GunBuild = 2,
    SetUpRunner = 3,
    RunnerStart = 4,  // declared for the run's start; no transition enters it
    GameOver = 5,
};

class GameMain final : public Singleton<GameMain>,
                       public IEventListener<StartRunEvent>,
                       public IEventListener<GameOverEvent>,
                       public IEventListener<GameOverUnlockEvent>,
                       public IEventListener<NextLevelEvent> {
public:
    static void DeclareFields(engine::FieldList<GameMain>& f);

    GameMain();

    // The publisher SDK's ready callback: walks Init -> Loading -> GunBuild, once.
    void OnHarborlightReady();

    void OnEvent(StartRunEvent eventInstance) override;
    void OnEvent(GameOverEvent eventInstance) override;
    void OnEvent(GameOverUnlockEvent eventInstance) override;
    void OnEvent(NextLevelEvent eventInstance) override;

    [[nodiscard]] std::optional<States> CurrentState() const { return m_StateMachine.Current(); }
    // Why the game cannot start, naming the file: a template of the preloaded set that could
    // not be built or a balance table that did not load. Empty while all is well; once set,
    // the game stays in Init and the session stops.
    [[nodiscard]] const std::string& StartupFailure() const { return m_StartupFailure; }
    [[nodiscard]] const std::vector<engine::Ref<engine::SceneObject>>& GunBuildManagers() const { return m_GunBuildManagers; }
    [[nodiscard]] const std::vector<engine::Ref<engine::SceneObject>>& RunnerManagers() const { return m_RunnerManagers; }

    void Initialize();
    void LoadGunBuild();
    void UnloadGunBuild();
    void LoadRunnerLevel();
    void UnloadRunnerLevel();
    // The prize zone was reached with gun `gunId` next: clears the special level, stops the
    // runner and shows the unlock screen, whose claim ends the run. Without the screen (and
    // for an id naming no gun) the run ends as a plain game over at once.
    void UnlockWeapon(int gunId);
    // The run is over: the reward is fixed, the level reported completed, the runner stopped,
    // the result screen shown and the level counters advanced, in that order.
    void GameOver();

protected:
    void AwakeInstance() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Init_Enter();
    void Loading_Enter();
    void GunBuild_Enter();
    void SetUpRunner_Enter();
    // GameOver, with the outcome the completion report names.
    void GameOver(const char* outcome);
    // The unlock screen for gun `gunId`; without one, the plain result.
    void ShowUnlockWeapon(int gunId);
    void HideWorkshopScreen();
    // Whether an event that leaves `from` may act now; logs the ignored ones.
    [[nodiscard]] bool AcceptsIn(States from, const char* eventName) const;
    // `manager`, or null with an error naming the missing manager.
    template <typename T>
    static T* Required(T* manager, const char* name);
    // The UI manager's money panel, or null with an error.
    [[nodiscard]] static class UIMoneyPanel* MoneyPanel();
    // The player record's GameLevel, as the level reports carry it.
    [[nodiscard]] int CurrentGameLevel() const;
    void DestroySet(std::vector<engine::Ref<engine::SceneObject>>& set);
    // Builds every template of a set; returns the first that failed (file and reason), or empty.
    std::string InstantiateSet(const std::vector<engine::TemplateRef>& templates,
                               std::vector<engine::Ref<engine::SceneObject>>* keep, const char* setName);
    // The first balance table the preloaded set's DataManager holds no row of, or empty.
    [[nodiscard]] static std::string MissingTable();

    std::vector<engine::TemplateRef> m_PreloadedAssets;
    std::vector<engine::TemplateRef> m_GunBuildManagerTemplates;
    std::vector<engine::TemplateRef> m_RunnerManagerTemplates;
    std::unique_ptr<SceneController> m_SceneController;
    std::vector<engine::Ref<engine::SceneObject>> m_GunBuildManagers;
    std::vector<engine::Ref<engine::SceneObject>> m_RunnerManagers;
    engine::StateMachine<States, 6> m_StateMachine;
    bool m_Started = false;  // the SDK's ready call has started the game
    // How the next game over is reported: "prize" while the unlock screen is up.
    const char* m_PendingOutcome = "completed";
    std::string m_StartupFailure;
};

}  // namespace Tallowgate
