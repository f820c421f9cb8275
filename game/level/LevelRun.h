// A level played by a script, for the level-test harness and its tests: it sits on the runner
// and steers through the same pointer the player's finger drives (it presses, then drags to
// the x positions of its script), never by moving the runner itself. It notes what the runner
// passed, what it ran into, the money it collected and how far into the bonus zone it got. A
// run ends with the game over that the bonus zone or the prize raises; since the harness may
// have neither, it also ends once the runner is off the far end of the track.
#pragma once

#include "game/core/EventManager.h"
#include "game/core/Events.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Tallowgate {

class LevelDefinition;

class LevelRun final : public engine::Component,
                       public IEventListener<GameOverEvent>,
                       public IEventListener<GameOverUnlockEvent> {
public:
    // At `Time` seconds after the run's start the runner should be at `X` (between two points
    // the aim moves linearly; before the first and after the last it stays).
    struct SteerPoint {
        float Time = 0.0f;
        float X = 0.0f;
    };
    // What one run did.
    struct Lap {
        std::vector<std::string> Passed;  // placed objects the runner went by, in order
        std::vector<std::string> Hit;     // placed objects the runner touched, in order
        int Collected = 0;                // run money gained
        float FarthestZ = 0.0f;
        bool ReachedEnd = false;          // got to the level's end (its finish)
        int BonusRowsPassed = 0;          // bonus rows the runner got beyond
        int GunsPastZone = -1;            // guns the runner carried past the reload zone (-1: not yet)
    };
    // The runner counts as past the reload zone this far beyond it (the zone puts it 4 beyond).
    static constexpr float k_PastTheZone = 4.5f;
    // The pointer stays this far from the top of the screen, below any buttons.
    static constexpr float k_PointerHeight = 0.75f;

    // The bot's script when none is given: down the middle, weaving gently from side to side.
    [[nodiscard]] static std::vector<SteerPoint> WeaveScript();

    // Puts a run on the runner of `world`: the loader plays regular level `level`, steered by
    // `script` (WeaveScript when empty). Null (logged) when the world has no runner or loader.
    static LevelRun* Attach(engine::World& world, int level, std::vector<SteerPoint> script);

    // Someone else steers (the autoplay bot, through the same pointer): the script is not
    // played, the run is still noted.
    void LeaveSteering();

    // The run on the runner of `world`, or null.
    [[nodiscard]] static LevelRun* Find(engine::World& world);

    // Every run so far, the one under way last.
    [[nodiscard]] const std::vector<Lap>& Laps() const { return m_Laps; }
    // One line on a run ("lap 1: reached the end, passed 4, hit 0, collected 0").
    [[nodiscard]] static std::string Describe(const Lap& lap, std::size_t number);

    // The run is over (a bonus block, the prize, or off the end): the next one starts.
    void OnEvent(GameOverEvent eventInstance) override;
    void OnEvent(GameOverUnlockEvent eventInstance) override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The aim of the script `seconds` after the start.
    [[nodiscard]] float AimAt(float seconds) const;
    void Steer();
    void NotePassed();
    void NoteProgress();
    // Counts the bonus rows behind the runner.
    void NoteBonusRows();
    // Counts the guns the runner carries once it is past the reload zone and moving on.
    void NoteGunsPastZone();
    // The runner is off the track's far end: the run ends and the harness starts the next.
    void EndLapIfOffTrack();
    void EndLap();
    void ReserveLap();
    [[nodiscard]] Lap& Current() { return m_Laps.back(); }
    // The placed object of the level `object` belongs to, or null.
    [[nodiscard]] engine::SceneObject* PlacedObjectOf(engine::SceneObject& object) const;

    std::vector<SteerPoint> m_Script;
    std::vector<Lap> m_Laps;
    std::vector<engine::ObjectId> m_PassedIds;
    std::vector<engine::ObjectId> m_HitIds;
    float m_LapStart = 0.0f;
    int m_StartMoney = 0;
    int m_NextQuarter = 1;       // the next quarter of the track to report
    bool m_Pressed = false;
    bool m_Steers = true;  // false: another player has the pointer
    // The far end of the track of the level built last (it is read from templates once).
    const LevelDefinition* m_TrackEndOf = nullptr;
    float m_TrackEnd = 0.0f;
    float m_PointerX = 0.0f;
};

}  // namespace Tallowgate
