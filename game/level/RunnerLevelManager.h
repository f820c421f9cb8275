// The stand-alone runner harness for whoever designs levels: one level played again and
// again with the current gun. When it starts it builds the level (unless one is built), hands
// the gun to the runner and, a second later, puts a copy of the gun into the reload zone; at
// game over it logs what the run collected, the runner and the input are reset and the same
// level is built afresh at once. Its wallet is the game's: the money pickups pay into the
// Inventory's run money, and the money panel (when the scene has one) shows what the run under
// way has collected. The harness unlocks nothing: reaching the prize ends the run like any game
// over.
#pragma once

#include "game/core/EventManager.h"
#include "game/core/Events.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

namespace Tallowgate {

class UIMoneyPanel;

class RunnerLevelManager final : public engine::Component,
                                 public IEventListener<GameOverEvent>,
                                 public IEventListener<GameOverUnlockEvent> {
public:
    // How long after the start the reload zone gets its copy of the gun.
    static constexpr float k_SpawnGunDelaySeconds = 1.0f;

    static void DeclareFields(engine::FieldList<RunnerLevelManager>& f)
    {
        f.Add("m_MainGun", &RunnerLevelManager::m_MainGun);
    }

    // The gun the runner plays with; null until the harness has started. When the scene
    // places none, the harness builds the player's current gun.
    [[nodiscard]] engine::SceneObject* MainGun() const { return m_MainGun.Get(); }
    // Runs that have ended and started again.
    [[nodiscard]] int Restarts() const { return m_Restarts; }
    // The money the run under way has collected (pickups times the gun's income); 0 before the
    // harness has started.
    [[nodiscard]] int Collected() const;

    void OnEvent(GameOverEvent eventInstance) override;
    void OnEvent(GameOverUnlockEvent eventInstance) override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // The player's current gun, built from its table row; null (logged) when it cannot be.
    [[nodiscard]] engine::SceneObject* BuildCurrentGun();
    void SpawnGunInReloadZone();
    // A new run: its money counts from what the wallet holds now; the panel shows 0.
    void StartCounting();
    // The money panel, when the scene has a view manager with one.
    [[nodiscard]] static UIMoneyPanel* Panel();
    // The same level again, from the start.
    void Restart();

    engine::Ref<engine::SceneObject> m_MainGun;
    int m_Restarts = 0;
    bool m_Counting = false;
    int m_RunStartMoney = 0;  // the wallet's run money when the run under way started
    int m_Shown = 0;          // what the money panel was last given
};

}  // namespace Tallowgate
