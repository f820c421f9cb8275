// The autoplay bot: plays the game as a sensible player would, from what the screen shows and
// with nothing but the finger a player has. It looks at the buttons on the screen and what
// stands on the track (where each thing is, the numbers on gates and blocks) and acts only
// by injecting pointer events: in the workshop it buys, merges and fits crates and takes a
// better gun it has won (AutoPlayWorkshop), then presses START; in the run it holds the
// finger down and drags towards the better side (the better-looking gate, the clips, the
// money, away from blocks it cannot shoot through), and on the result screen it lifts the
// finger and presses CLAIM.
//
// Its own choices (how long it waits before a tap, which side it leans to when both are
// alike) come from its seed, so a seeded game played headless repeats exactly.
#pragma once

#include "AutoPlayWorkshop.h"
#include "ReactionDelay.h"
#include "engine/core/Random.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>  // Required for: screen positions

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class World;
namespace ui {
class Button;
}
}  // namespace engine

namespace Tallowgate {
class Clip;
class PlayerController;
class UIUnlockWeapon;
}  // namespace Tallowgate

namespace app {

class AutoPlay {
public:
    // A run that has not ended this long after START was pressed is stuck (5 minutes of game
    // time at 60 frames a second; the longest level takes under one).
    static constexpr int k_RunFrameBudget = 60 * 300;
    // A screen that does not offer its button this long after it was expected.
    static constexpr int k_ScreenFrameBudget = 60 * 30;
    // How far ahead of the runner it looks, in track units.
    static constexpr float k_LookAhead = 24.0f;
    // The finger steers this far from the top of the screen, below the money panel.
    static constexpr float k_FingerHeight = 0.75f;

    struct Settings {
        int Runs = 0;  // completed runs to play; 0: play on until the caller stops
        std::uint32_t Seed = 1;
        int RunFrameBudget = k_RunFrameBudget;
        // The level-test harness: no workshop or result screen, the level starts over by
        // itself and the finger stays down; the bot only steers.
        bool LevelTest = false;
    };

    // What the bot makes of a clip standing ahead, from its label ("n/size") and how far off it
    // stands: the cartridges it will carry to the reload zone if the runner keeps in its lane
    // and touches it, and whether it fills and leaves by itself before the runner gets there.
    struct ClipOutlook {
        int Carried = 0;
        bool FillsFirst = false;
    };
    // `shotsBefore`: the hits the runner's guns land on it before reaching it. Pure, for tests.
    [[nodiscard]] static ClipOutlook ClipOutlookOf(int filled, int size, float shotsBefore);
    // The label of a clip ("4/6") read as filled and size; false when it is no such label.
    [[nodiscard]] static bool ReadClipLabel(std::string_view label, int& filled, int& size);

    // What the bot sees of one thing on the track: its side-to-side extent and how much it
    // wants to be in line with it (positive: go there; negative: keep away). Weight falls
    // with distance. Things of one group (the two gates of a pair: taking one removes the
    // other) count once: a lane across several of them gets the worst.
    struct Sight {
        float MinX = 0.0f;
        float MaxX = 0.0f;
        float Worth = 0.0f;
        int Group = 0;  // 0: on its own
    };

    AutoPlay(engine::World& world, Settings settings);

    // Looks at the screen and the track and moves the finger for the coming frame.
    void BeforeFrame();
    // Counts the frame that was just played and checks the budgets.
    void AfterFrame();

    // True once every run asked for is claimed and the workshop is back, or the bot failed.
    [[nodiscard]] bool Finished() const { return m_Finished || Failed(); }
    [[nodiscard]] bool Failed() const { return !m_Failure.empty(); }
    // Why the bot stopped early, naming the run and where the runner stood; empty if it did not.
    [[nodiscard]] const std::string& Failure() const { return m_Failure; }
    [[nodiscard]] int RunsCompleted() const { return m_RunsCompleted; }
    // The rewards the bot claimed, as the result screen showed them.
    [[nodiscard]] const std::vector<std::int64_t>& ClaimedRewards() const { return m_Claimed; }
    // The closing line: "autoplay: 3 levels played, money 1439, 6543 frames; 12 crates bought,
    // 9 merges, 4 fits, 1 of 2 unlocked guns picked".
    [[nodiscard]] std::string Summary() const;

    // The side-to-side position, within [-limit, limit], where what it sees is worth most;
    // `lean` breaks ties (the nearer lane to it wins) and `current` is kept unless another
    // lane is clearly better. Pure, for tests.
    [[nodiscard]] static float BestLane(const std::vector<Sight>& sights, float limit, float lean, float current);

    // A button on the screen that a player could press now: shown, fully faded in, taking
    // presses, with `label` written on it, and not on `passOver` (a screen already done with).
    // Null when there is none.
    [[nodiscard]] static engine::ui::Button* VisibleButton(engine::World& world, std::string_view label,
                                                           const engine::SceneObject* passOver = nullptr);
    // The middle of a button on the screen, where the finger taps it.
    [[nodiscard]] static glm::vec2 CentreOf(const engine::ui::Button& button);

    // What the bot did in the workshop.
    [[nodiscard]] const AutoPlayWorkshop& Workshop() const { return m_Workshop; }

private:
    enum class Phase { Waiting, Workshop, Run, Result };
    // The gun as the workshop left it when START was pressed (before any gate of the run).
    struct GunAtStart {
        std::string Name = "?";
        float Damage = 0.0f;
        float FireRate = 0.0f;
        float Range = 0.0f;
    };
    // The current gun of the workshop now, or "?" with zero stats when there is none.
    [[nodiscard]] static GunAtStart GunInWorkshop();

    // Taps a button: the press now, the release next frame, after a seeded reaction time.
    void TapWhenReady(const engine::ui::Button& button);
    void PlayRun();
    void Steer(Tallowgate::PlayerController& runner);
    // Everything ahead of the runner that matters to where it should be.
    void LookAhead(const Tallowgate::PlayerController& runner, std::vector<Sight>& sights) const;
    // A standing clip ahead: worth being in line with for the cartridges it will carry.
    static void SeeClip(const Tallowgate::PlayerController& runner, const Tallowgate::Clip& clip, float dz,
                        std::vector<Sight>& sights);
    void ReleaseFinger();
    // The weapon unlock screen `button` is on (its claim is not the run's end), or null.
    [[nodiscard]] static const Tallowgate::UIUnlockWeapon* UnlockScreenOf(const engine::ui::Button& button);
    void OnClaim();
    // The run's line after the claim: the gun it started with and how far it got.
    void LogRunOutcome() const;
    void Fail(std::string why);
    [[nodiscard]] glm::vec2 ScreenSize() const;

    engine::World& m_World;
    Settings m_Settings;
    engine::Random m_Random;
    AutoPlayWorkshop m_Workshop;

    Phase m_Phase = Phase::Waiting;
    int m_Frames = 0;
    int m_PhaseFrames = 0;   // frames since the current phase began
    int m_RunFrames = 0;     // frames since START was pressed
    ReactionDelay m_Reaction;  // before a tap
    bool m_Held = false;     // the finger is down
    bool m_ReleaseNext = false;
    glm::vec2 m_Finger{0.0f};
    float m_Lean = 0.0f;     // this run's side when all else is equal
    float m_Aim = 0.0f;      // where the runner is being steered
    int m_RunsCompleted = 0;
    int m_RunsStarted = 0;
    std::vector<std::int64_t> m_Claimed;
    // The unlock screen whose claim the bot pressed: it shrinks away still showing its claim
    // button, which a player would not press (nor read the screen) again.
    engine::Ref<const Tallowgate::UIUnlockWeapon> m_ClaimedUnlock;
    GunAtStart m_GunAtStart;
    std::vector<Sight> m_Sights;  // reused every frame
    bool m_Finished = false;
    std::string m_Failure;
};

}  // namespace app
