// An axis-aligned rectangle in window pixels, y down from the top left: the screen's safe
// area, the laid-out rectangles of UI widgets, clip rectangles.
#pragma once

#include <glm/glm.hpp>  // Required for: corners

#include <algorithm>

namespace engine {

struct ScreenRect {
    glm::vec2 Min{0.0f};  // top left corner
    glm::vec2 Max{0.0f};  // bottom right corner

    [[nodiscard]] static ScreenRect FromSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }

    [[nodiscard]] float Width() const { return Max.x - Min.x; }
    [[nodiscard]] float Height() const { return Max.y - Min.y; }
    [[nodiscard]] glm::vec2 Size() const { return Max - Min; }
    [[nodiscard]] glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    [[nodiscard]] bool IsEmpty() const { return Max.x <= Min.x || Max.y <= Min.y; }
    // Edges count as inside on the top left and outside on the bottom right, so two widgets
    // that share an edge never both claim a pointer on it.
    [[nodiscard]] bool Contains(glm::vec2 point) const
    {
        return point.x >= Min.x && point.x < Max.x && point.y >= Min.y && point.y < Max.y;
    }
    // The overlap of both; empty (Max <= Min) when they do not overlap.
    [[nodiscard]] ScreenRect Intersect(const ScreenRect& other) const
    {
        return {glm::max(Min, other.Min), glm::min(Max, other.Max)};
    }

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace engine
