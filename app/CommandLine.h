// The command line of tallowgate: every option, its checks, and the exit codes the app
// returns. A wrong command line is refused before anything starts, with one line naming
// the option and what it needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Exit codes of the app.
constexpr int k_ExitOk = 0;
constexpr int k_ExitFailed = 1;      // content, a save, a replay file or a window could not be used
constexpr int k_ExitUsageError = 2;  // the command line is wrong

struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the window is closed (600 headless)
    std::uint32_t seed = 1;
    std::string dataDir;  // empty: the platform's data folder
    std::string assets;   // empty: the shipped assets/
    std::string screenshot;
    int atFrame = -1;  // -1: after the last frame
    bool checkContent = false;
    std::string decodeSave;
    std::string renderIcons;
    std::string renderSounds;
    int levelTest = 0;  // 0: the game; N: regular level N again and again
    bool autoplay = false;  // the bot plays, through the pointer
    int runs = 0;           // with autoplay: stop after N completed runs (0: play on)
    int runBudget = 0;      // with autoplay: frames a run may take (0: the bot's default)
    std::string record;     // write the play-through's input to this file
    std::string replay;     // play this recorded play-through instead of the pointer
};

// Reads the arguments into `options`. Returns the exit code when the app should stop at
// once: 0 after --help, k_ExitUsageError (with the reason printed) on a wrong command line.
[[nodiscard]] std::optional<int> ParseCommandLine(int argc, char** argv, Options& options);

}  // namespace app
