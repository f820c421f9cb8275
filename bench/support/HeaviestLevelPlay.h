// The heaviest shipped level (the most placed objects) set up to be played the way
// `tallowgate --level-test N` plays it: the level-test scene, the game's own frame and the
// level-run harness steering through the pointer along the level's path of the shipped-levels
// test. The level and render benchmarks both play it through this, each with its own frame
// (the logic step alone, or the step, the drawing and the swap of the window).
// Played as shipped with the first gun, or strong: the last gun of the table and magazines small
// enough that the path's cartridges fill five, so five guns leave the reload zone and shoot deep
// into the bonus zone (a copy of the content with that one level value changed in a scratch
// folder; the shipped files and the player's saves are never touched).
#pragma once

#include "game/core/GameSession.h"
#include "game/level/LevelRun.h"
#include "game/level/RunnerLevelManager.h"
#include "game/runner/PlayerController.h"

#include "support/FrameStats.h"
#include "tests/support/ShippedLevelPaths.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace bench {

// A run that has not ended after this many frames (three minutes of play) is stuck.
inline constexpr int k_MaxRunFrames = 60 * 180;

struct LevelScenario {
    bool Strong = false;
    int MagazineSize = 2;  // the strong run's magazines: the path's cartridges fill five of them
};

// What one run took.
struct RunFigures {
    bool Ended = false;
    int Frames = 0;
    // The frame that ended the run and built the level again, with the new level's first frame.
    FrameRecorder::Measured End;
};

class HeaviestLevelPlay {
public:
    // Boots the level-test scene on the heaviest level and starts the harness; Error() says
    // what failed when it could not.
    explicit HeaviestLevelPlay(const LevelScenario& scenario);
    ~HeaviestLevelPlay();
    HeaviestLevelPlay(const HeaviestLevelPlay&) = delete;
    HeaviestLevelPlay& operator=(const HeaviestLevelPlay&) = delete;

    // Empty when the level is ready to play.
    [[nodiscard]] const std::string& Error() const { return m_Error; }
    [[nodiscard]] Tallowgate::GameSession& Session() { return *m_Session; }
    [[nodiscard]] const support::ShippedLevel& Level() const { return *m_Level; }
    [[nodiscard]] std::size_t Objects() const { return m_Objects; }
    [[nodiscard]] const Tallowgate::LevelRun& Run() const { return *m_LevelRun; }
    // How deep into the bonus zone the last whole run got (the lap before the one under way).
    [[nodiscard]] int BonusRowsOfLastRun() const;

    // Plays `frame` (which must step the session once) until the harness starts the next run.
    // Every frame of play goes to `recorder` (when given); the frame in which the run ends is
    // returned apart, with the new level's first frame, in which its markers lay themselves out.
    template <typename Frame>
    RunFigures PlayOneRun(Frame&& frame, FrameRecorder* recorder, int* gunsCarried = nullptr)
    {
        RunFigures run;
        const int restarts = m_Harness->Restarts();
        while (run.Frames < k_MaxRunFrames && !m_Session->Failed()) {
            if (const Tallowgate::PlayerController* runner = Tallowgate::PlayerController::Instance();
                runner && gunsCarried) {
                *gunsCarried = static_cast<int>(runner->PlayerGuns().size());
            }
            const FrameRecorder::Measured measured = FrameRecorder::Measure(frame);
            ++run.Frames;
            if (m_Harness->Restarts() != restarts) {
                const FrameRecorder::Measured start = FrameRecorder::Measure(frame);
                run.Ended = true;
                run.End = measured;
                run.End.Ms += start.Ms;
                run.End.Allocations += start.Allocations;
                return run;
            }
            if (recorder) {
                recorder->Add(measured);
            }
        }
        return run;
    }

private:
    class Scratch;

    [[nodiscard]] bool Boot(const LevelScenario& scenario);

    std::unique_ptr<Scratch> m_Scratch;
    std::unique_ptr<Tallowgate::GameSession> m_Session;
    const support::ShippedLevel* m_Level = nullptr;
    std::size_t m_Objects = 0;
    const Tallowgate::LevelRun* m_LevelRun = nullptr;
    const Tallowgate::RunnerLevelManager* m_Harness = nullptr;
    std::string m_Error;
};

}  // namespace bench
