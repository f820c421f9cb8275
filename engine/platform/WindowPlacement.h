// Where the window sits on the desktop between starts: its position and size while it is not
// full screen, and whether it was full screen. It is kept in a small JSON file in the player's
// data folder (never in the content); a stored value that is malformed or would put the window
// off every display is not used, with a log line naming the file and what was wrong, and the
// window opens at its default place instead.
#pragma once

#include "engine/core/AtomicFile.h"

#include <glm/glm.hpp>  // Required for: positions and sizes

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// One display's usable area in desktop pixels.
struct DisplayArea {
    glm::ivec2 Position{0};
    glm::ivec2 Size{0};
};

class WindowPlacement {
public:
    static constexpr std::string_view k_FileName = "Window.json";
    static constexpr int k_MaxSide = 16384;       // larger than any display the game would meet
    static constexpr int k_MaxOffset = 1 << 17;   // desktops of several displays, left and above too
    static constexpr int k_GripWidth = 64;        // of the top edge that must lie on a display
    static constexpr int k_GripHeight = 32;

    glm::ivec2 Position{0};  // the top left corner of the window's inside, in desktop pixels
    glm::ivec2 Size{0};      // the inside, in pixels
    bool Fullscreen = false;

    // The placement stored in `file`; none when there is no file, and none with a warning
    // naming the file and the member when it cannot be used.
    [[nodiscard]] static std::optional<WindowPlacement> Read(const std::filesystem::path& file);
    // The placement in a file's text; none, with `problem` set ("Width: expected ..."), when
    // it is not an object of whole numbers in range.
    [[nodiscard]] static std::optional<WindowPlacement> Parse(std::string_view text, std::string& problem);

    // True when a strip along the window's top edge (where a title bar is grabbed) lies on
    // one of the displays, so that the player can see the window and drag it back.
    [[nodiscard]] bool IsOnScreen(std::span<const DisplayArea> displays) const;

    [[nodiscard]] std::string ToText() const;
    // Replaces `file` with this placement, safely (see AtomicFile).
    [[nodiscard]] FileResult Write(const std::filesystem::path& file) const;
};

}  // namespace engine
