// The game in a window: real time (clamped), pointer events from the window, the 3-D scene
// and the UI drawn every frame, and a screenshot when one is asked for.
#pragma once

#include "AutoPlay.h"
#include "InputRecorder.h"
#include "ReplayPlayer.h"
#include "game/core/GameSession.h"

#include <filesystem>

namespace app {

struct WindowedOptions {
    int frames = -1;                    // stop after this many frames; -1: until closed
    std::filesystem::path screenshot;   // written after the last frame, or after atFrame
    int atFrame = -1;
    int width = 540;
    int height = 960;
    // The bot that plays instead of the mouse; it plays at the headless game's fixed step, so
    // a seeded game shows the same frames as headless. Null: the player plays.
    AutoPlay* bot = nullptr;
    // A recorded play-through that plays instead of the mouse, and a recording of this one: both
    // play at the fixed step, so that the frames of the recording are the frames of the replay.
    ReplayPlayer* replay = nullptr;
    InputRecorder* recorder = nullptr;
};

// Runs until the window is closed, the frame count is reached, the bot has played its runs or
// the game reports that it cannot start (1); returns the exit code.
int RunWindowed(Tallowgate::GameSession& session, const WindowedOptions& options);

}  // namespace app
