// The file of a recorded play-through (--record writes it, --replay plays it): the seed, the
// fingerprints of the content and of the saves it started from, and the pointer input frame
// by frame, ending with the number of frames played and the state the game ended on. It is
// text, one thing a line, so a person can read it and a diff shows where two differ:
//
//   tallowgate replay 1
//   seed 11
//   content 3f09c1d27a6b5e48
//   saves 5d1e0a9b33c2f7e6
//   # frame, what the pointer did, where: x and y in a 1080 x 1920 screen, y down
//   1 screen 540 960
//   57 down 540 1440
//   58 up 540 1440
//   end 6543 9b0f3c5e17d2a4c8
//
// "screen W H" tells the size of the window from that frame on. Positions are kept in the
// reference screen, so that a play-through recorded in one window size still presses the
// same buttons in another; each is written with the digits it needs to come back exactly in
// the window it was recorded in.
#pragma once

#include <glm/glm.hpp>  // Required for: positions and sizes

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// A replay file that cannot be played; the message names the file and the line.
class ReplayFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayEvent {
    enum class Kind { Down, Up, Move, Screen };
    int Frame = 1;  // the frame (counted from 1) whose input phase sees it
    Kind Type = Kind::Move;
    glm::dvec2 Position{0.0};  // Down, Up, Move: in the reference screen
    glm::ivec2 Size{0};        // Screen: the window's size in pixels
};

struct Replay {
    std::uint32_t Seed = 1;
    std::string ContentHash;
    std::string SavesHash;
    std::vector<ReplayEvent> Events;  // in frame order
    int Frames = 0;                   // frames played
    std::string EndState;             // the state hash the game ended on
};

class ReplayFile {
public:
    static constexpr const char* k_FirstLine = "tallowgate replay 1";
    // The screen positions are kept in: the phone the interface is drawn for.
    static constexpr glm::ivec2 k_ReferenceSize{1080, 1920};

    // Reads and checks a whole replay file; throws ReplayFileError naming the file and line.
    [[nodiscard]] static Replay Read(const std::filesystem::path& file);

    // The lines of the file before its events.
    [[nodiscard]] static std::string Header(const Replay& replay);
    // One event's line, without its line break. A pointer event's position is taken from
    // `pixels` in a screen of `screen` pixels.
    [[nodiscard]] static std::string PointerLine(int frame, ReplayEvent::Kind kind, glm::vec2 pixels, glm::ivec2 screen);
    [[nodiscard]] static std::string ScreenLine(int frame, glm::ivec2 screen);
    [[nodiscard]] static std::string EndLine(int frames, const std::string& endState);

    // A reference position in a screen of `screen` pixels.
    [[nodiscard]] static glm::vec2 ToPixels(glm::dvec2 reference, glm::ivec2 screen);

private:
    // The shortest text of `pixels` in the reference screen that ToPixels brings back exactly.
    [[nodiscard]] static std::string Coordinate(float pixels, int screen, int reference);
    [[nodiscard]] static float ToPixels(double reference, int screen, int referenceSize);
};

}  // namespace app
