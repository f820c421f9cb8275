// One thing the primary pointer (the mouse, or the first finger) did: went down, came up or
// moved, at a position in window pixels (x right, y down from the top left). The app turns
// the window's pointer events into these (the kinds match one to one), tests and the bot
// inject them, and UI widgets receive them in their pointer hooks.
#pragma once

#include <glm/glm.hpp>  // Required for: pointer positions

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Up, Move };
    Kind Type = Kind::Move;
    glm::vec2 Position{0.0f};       // pixels of the window, y down from the top
    glm::vec2 PressPosition{0.0f};  // where the current press began (set for UI hooks)
};

}  // namespace engine
