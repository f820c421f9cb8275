// The game in a window: real time (clamped), pointer events from the window, the 3-D scene
// and the UI drawn every frame, and a screenshot when one is asked for. While the player plays,
// the game's time stops when the window has no focus or is minimised (no run moves, no tween
// plays); a scripted run (a frame count, a screenshot or the bot) plays on, since its frames
// must not wait on where a desktop puts the focus. Either way the progress is saved as the
// window goes away and when the game is closed. The player's window opens where it was left
// (the place is kept in the data folder); a scripted run opens at the default size.
#pragma once

#include "AutoPlay.h"
#include "InputRecorder.h"
#include "ReplayPlayer.h"
#include "engine/platform/WindowEvents.h"
#include "game/core/GameSession.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace app {

struct WindowedOptions {
    int frames = -1;                    // stop after this many played frames; -1: until closed
    std::filesystem::path screenshot;   // written after the last frame, or after atFrame
    int atFrame = -1;
    int width = 540;                    // the default size, when no stored place is used
    int height = 960;
    // The bot that plays instead of the mouse; it plays at the headless game's fixed step, so
    // a seeded game shows the same frames as headless. Null: the player plays.
    AutoPlay* bot = nullptr;
    // A recorded play-through that plays instead of the mouse, and a recording of this one: both
    // play at the fixed step, so that the frames of the recording are the frames of the replay.
    ReplayPlayer* replay = nullptr;
    InputRecorder* recorder = nullptr;
    // When the process started: the time to the first frame shown is logged from here.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // What the game does last with the run's exit code (the state line, the end of a recording,
    // a replay's check), giving the final one. In a browser main is long gone when the run
    // ends, so the run calls it itself; null: the code stays.
    std::function<int(int exitCode)> conclude;
};

// What the game makes of one frame of window events, apart from the window itself, so that
// tests can drive it with events of their own.
class WindowedLoop {
public:
    enum class Outcome { Played, Paused, Failed };

    // `pauseWhenAway`: stop the game's time while the window is away (a player plays).
    // `replay` plays a recorded play-through instead of the mouse; `recorder` records this one.
    WindowedLoop(Tallowgate::GameSession& session, AutoPlay* bot, bool pauseWhenAway,
                 ReplayPlayer* replay = nullptr, InputRecorder* recorder = nullptr)
        : m_Session(session), m_Bot(bot), m_PauseWhenAway(pauseWhenAway), m_Replay(replay), m_Recorder(recorder)
    {
    }

    // Gives the game the window's size and pointer, then plays one frame of `dt` seconds
    // unless the window is away and the loop pauses then. The frame the window goes away
    // saves the progress first.
    Outcome Step(const engine::WindowEvents& events, float dt);

    // Writes every progress record through the game's save store (quitting, losing focus).
    void SaveProgress();

private:
    void FeedPointer(const engine::WindowEvents& events);

    Tallowgate::GameSession& m_Session;
    AutoPlay* m_Bot;
    bool m_PauseWhenAway;
    ReplayPlayer* m_Replay;
    InputRecorder* m_Recorder;
};

// Runs until the window is closed, the frame count is reached, the bot has played its runs or
// the game reports that it cannot start (1); returns the exit code, `conclude`d. In a browser
// it returns only when no window opens: the page's main loop plays the run, which ends by
// saving the progress, syncing the save folder to the browser's storage and then telling the
// page its exit code (engine::PersistentFiles::SyncThenReportExit). While the page is hidden
// the game pauses like a window without focus, and it saves the progress as the page hides.
int RunWindowed(Tallowgate::GameSession& session, const WindowedOptions& options);

}  // namespace app
