/*
 * Clamps the size and insets as they are stored and derives the safe area from both on each call,
 * so either may be set first.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(glm::ivec2 size)
{
    m_Size = glm::max(size, glm::ivec2(1));
}

void Screen::SetSafeAreaInsets(const SafeAreaInsets& insets)
{
    m_Insets = {std::max(insets.Left, 0.0f), std::max(insets.Top, 0.0f), std::max(insets.Right, 0.0f),
                std::max(insets.Bottom, 0.0f)};
}

ScreenRect Screen::SafeArea() const
{
    const glm::vec2 size(m_Size);
    const glm::vec2 min(std::min(m_Insets.Left, size.x), std::min(m_Insets.Top, size.y));
    // With width 1080, Left 700 and Right 600, max.x is 700, not 480: zero width, never negative.
    const glm::vec2 max(std::max(min.x, size.x - m_Insets.Right), std::max(min.y, size.y - m_Insets.Bottom));
    return {min, max};
}

}  // namespace engine
