// The autoplay bot in the workshop, before it presses START: it looks at what a player sees
// there (the buy button with its crate level and price, the crates lying on the merge
// platform with their "Lv.N" labels, the badges over the gun's slots with their range and
// fitted level, the weapons button and the weapons bag) and acts through the finger alone:
//   - a gun it chose to take after an unlock is picked in the weapons bag first;
//   - the best crate each slot takes (from its lowest level up, above what is fitted; past
//     the top of its range a crate works as the top level) is dragged onto the slot; an
//     equal crate dropped on the fitted one merges there; for a better one the fitted crate
//     is first dragged out onto the grid;
//   - two equal crates on the grid are merged by dragging one onto the other;
//   - a crate is bought while the buy button takes presses (the price is covered) and the
//     grid has a free cell.
// Before it lets go of a dragged crate it looks at the badges: only the slot it drops on may be
// lit (none for a drop on the grid). Where two slots' drop zones overlap, the one the crate
// touched last is lit and takes it, so while another is lit the finger moves on, a step a
// frame, away from that slot until the crate leaves its zone and the right badge alone is lit;
// if that never happens it lets go where the crate stays as it was.
// Each action is checked on the screen once things have settled and then logged as one info
// line ("autoplay: bought crate Lv.2 for 120"). When nothing is left to do the visit is over.
// Its reaction times come from the bot's seeded random numbers, so a seeded game repeats.
#pragma once

#include "ReactionDelay.h"
#include "engine/core/Random.h"

#include <glm/glm.hpp>  // Required for: screen positions

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Pointer;
class World;
}  // namespace engine

namespace Tallowgate {
class UIUnlockWeapon;
}

namespace app {

class AutoPlayWorkshop {
public:
    // More actions than this in one visit means the bot is going round in circles.
    static constexpr int k_ActionsPerVisit = 400;
    // Actions that did not show on the screen, in a row, before the visit is given up.
    static constexpr int k_MissesPerVisit = 3;
    // Frames of one drag from the press to the release (the crate meets what it passes).
    static constexpr int k_DragSteps = 8;
    // The finger's way to light the right badge goes this many steps (one a frame) on away from
    // the slot lit instead, each step this share of the way between the two on the screen.
    static constexpr int k_DropSteps = 20;
    static constexpr float k_DropStepShare = 0.05f;

    // What a gun's comparison row says: the stats of the unlock screen.
    struct GunStats {
        float Damage = 0.0f;
        float FireRate = 0.0f;
        float Range = 0.0f;
        float Income = 0.0f;
    };
    // How much a gun is worth to the bot: damage a second times income. Pure, for tests.
    [[nodiscard]] static float WorthOf(const GunStats& gun);
    // "Lv.3" -> 3; "Lv.MAX" -> `max`; 0 when it is no level label.
    [[nodiscard]] static int ReadLevel(std::string_view label, int max = 0);
    // "Lv.2~5" -> 2 and 5; false when it is no range label.
    [[nodiscard]] static bool ReadRange(std::string_view label, int& lowest, int& max);
    // "x1.5" or "12.5" -> the number; false when it is none.
    [[nodiscard]] static bool ReadNumber(std::string_view label, float& value);

    // What the bot sees of one slot's badge.
    struct SlotSight {
        std::string Name;  // "barrel"
        int Requires = 0;
        int Max = 0;
        int Fitted = 0;    // 0: empty; Max when the badge reads "Lv.MAX"
        bool AtMax = false;
        bool Lit = false;    // its badge grows and its path marker lights: a dragged crate goes here
        glm::vec2 At{0.0f};  // the slot on the screen
    };
    // What the bot sees of one crate lying on the grid.
    struct CrateSight {
        int Level = 0;
        glm::vec2 Pick{0.0f};  // its body on the screen, where the finger takes it
        glm::vec2 Drop{0.0f};  // its cell's floor, where a crate dropped on it lands
        float Depth = 0.0f;    // how far from the eye: the nearer of two crates is in front
    };
    // One drag the bot would make next, and what it expects to see afterwards.
    struct Plan {
        enum class Kind { None, Fit, TakeOut, MergeInSlot, Merge } What = Kind::None;
        int Crate = -1;   // the crate dragged (index into the crates), or -1 for the slot's
        int Target = -1;  // the crate dropped on, or -1
        int Slot = -1;    // the slot dragged to or from
        int FreeCell = -1;  // for a take-out onto an empty cell
    };
    // The next drag for what is seen: fits first (slot by slot), then merges of the lowest
    // equal pair (the one in front is dragged onto the other, which it may hide). `freeCells`
    // are the empty cells. Pure, for tests.
    [[nodiscard]] static Plan NextDrag(const std::vector<SlotSight>& slots, const std::vector<CrateSight>& crates,
                                       int freeCells);

    // Whether a crate let go of now goes where it is meant to: the badge of slot `target` is the
    // only one lit, or none is for a drop on the grid (`target` empty). Pure, for tests.
    [[nodiscard]] static bool DropReady(const std::vector<SlotSight>& slots, std::string_view target);
    // The finger's way, point by point (one a frame, the drop looked at after each), when a
    // drop at `at` dragged from `from` is not ready: k_DropSteps steps on from `at` straight
    // away from the nearest badge lit instead of the target (on along the drag when none is
    // lit), then to `back`, where letting go leaves the crate as it was. Pure, for tests.
    [[nodiscard]] static std::vector<glm::vec2> DropRoute(const std::vector<SlotSight>& slots, std::string_view target,
                                                          glm::vec2 at, glm::vec2 from, glm::vec2 back);

    AutoPlayWorkshop(engine::World& world, engine::Random& random);

    // A new visit of the workshop begins (after the START of the last one).
    void BeginVisit();
    // Plays one frame of the visit; false once nothing is left to do (START may be pressed).
    [[nodiscard]] bool Play();
    // The unlock screen is about to be claimed: reads its comparison and decides whether the
    // gun won is taken in the next visit.
    void SeeUnlock(const Tallowgate::UIUnlockWeapon& screen);
    // The workshop as the bot sees it, for the log: "gun Uzi; barrel Lv.3 of 1~4, sight empty
    // of 2~6, grip MAX of 3~8; grid Lv.2 Lv.5; money 340".
    [[nodiscard]] std::string Describe();

    [[nodiscard]] int Buys() const { return m_Buys; }
    [[nodiscard]] int Merges() const { return m_Merges; }
    [[nodiscard]] int Fits() const { return m_Fits; }
    [[nodiscard]] int Picks() const { return m_Picks; }
    [[nodiscard]] int Unlocks() const { return m_Unlocks; }

private:
    enum class Step { Look, PickOpen, PickChoose, PickClose };
    // One pointer step a frame: press, move or release.
    struct Touch {
        enum class Kind { Press, Move, Release } What = Kind::Press;
        glm::vec2 At{0.0f};
    };
    // Where a drag lets go, which badge must be lit then ("" for the grid), and where letting
    // go leaves the crate as it was.
    struct DropAim {
        std::string Slot;
        glm::vec2 From{0.0f};
        glm::vec2 At{0.0f};
        glm::vec2 Back{0.0f};
        std::vector<glm::vec2> Route;  // the finger's way on, once the drop was not ready
        std::size_t Next = 0;
    };
    // What to look for once the action settled, and the line to log when it is there.
    struct Expectation {
        enum class Kind { None, Buy, GridFewer, SlotLevel, SlotEmpty } What = Kind::None;
        int Count = 0;        // crates on the grid before
        std::string SlotName;
        int Level = 0;
        std::string Line;
        std::vector<int*> Counters;  // counted once it shows
    };

    // The crates on the grid, the badges of the gun's slots; false while something still moves
    // (a crate pops or is dragged).
    [[nodiscard]] bool See(std::vector<SlotSight>& slots, std::vector<CrateSight>& crates) const;
    [[nodiscard]] std::vector<glm::vec2> FreeCells(const std::vector<CrateSight>& crates) const;
    [[nodiscard]] glm::vec3 ScreenOf(const glm::vec3& world) const;
    void Tap(glm::vec2 at);
    // `slot`: the badge to be lit when the finger lets go ("" for a drop on the grid); `back`:
    // where letting go leaves the crate as it was (its cell's floor, or its slot).
    void Drag(glm::vec2 from, glm::vec2 to, std::string slot, glm::vec2 back);
    // Just before the drag's release: true to let go now (at `release`); else the finger was
    // moved on.
    [[nodiscard]] bool ReadyToLetGo(engine::Pointer& finger, glm::vec2& release);
    // Checks the last action on the screen: logs it or counts a miss.
    void Check(const std::vector<SlotSight>& slots, const std::vector<CrateSight>& crates);
    void StartDrag(const Plan& plan, const std::vector<SlotSight>& slots, const std::vector<CrateSight>& crates,
                   const std::vector<glm::vec2>& free);
    [[nodiscard]] bool TryBuy(const std::vector<CrateSight>& crates);
    [[nodiscard]] bool PlayPick();
    [[nodiscard]] bool BagOpen(bool& sliding) const;
    void GiveUp(const std::string& why);

    engine::World& m_World;
    engine::Random& m_Random;
    Step m_Step = Step::Look;
    std::vector<Touch> m_Touches;  // still to come, one a frame
    std::size_t m_NextTouch = 0;
    std::optional<DropAim> m_Aim;  // while a drag is on
    ReactionDelay m_Reaction;  // between two actions
    Expectation m_Expect;
    int m_Actions = 0;
    int m_Misses = 0;
    int m_SettleFrames = 0;  // frames looked at while something moved or the bag slid
    bool m_Done = false;
    std::optional<std::string> m_PickName;  // the gun to take in the weapons bag
    int m_Buys = 0;
    int m_Merges = 0;
    int m_Fits = 0;
    int m_Picks = 0;
    int m_Unlocks = 0;
    int m_TakeOuts = 0;
};

}  // namespace app
