// Records a play-through as it is played, in the window or headless: after every frame it
// writes what the pointer did in that frame (the player's mouse or finger, or the bot's
// injected presses, as the game saw them) and the window's size whenever it changes, and at
// the end the number of frames and the state the game ended on. --replay plays it back.
#pragma once

#include "ReplayFile.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace app {

class InputRecorder {
public:
    // Starts the file with the header of `start` (seed and fingerprints); null, with the reason
    // in `error`, when the file cannot be written.
    [[nodiscard]] static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file, const Replay& start,
                                                             std::string& error);

    // Writes the input of the frame the world has just played.
    void AfterFrame(const engine::World& world);
    // Writes the end line and closes the file; false, with the reason in `error`, when the file
    // could not be written completely.
    [[nodiscard]] bool Finish(int frames, const std::string& endState, std::string& error);

    [[nodiscard]] const std::filesystem::path& File() const { return m_File; }

private:
    InputRecorder(std::filesystem::path file, std::ofstream out) : m_File(std::move(file)), m_Out(std::move(out)) {}

    std::filesystem::path m_File;
    std::ofstream m_Out;
    glm::ivec2 m_Screen{0};  // the size last written
};

}  // namespace app
