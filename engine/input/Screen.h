// The screen the game is shown on: its size in pixels and the insets of its safe area (the
// part not covered by a notch, rounded corners or a home bar). The window sets it each
// frame; headless runs and tests set it directly. On the desktop the safe area is the whole
// window.
#pragma once

#include "engine/input/ScreenRect.h"

#include <glm/glm.hpp>

namespace engine {

// Distances in pixels from each edge of the screen to the safe area.
struct SafeAreaInsets {
    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;

    friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

class Screen {
public:
    // The size of the phone the game's UI is drawn for, until the window says otherwise.
    static constexpr glm::ivec2 k_DefaultSize{1080, 1920};

    [[nodiscard]] glm::ivec2 Size() const { return m_Size; }
    [[nodiscard]] int Width() const { return m_Size.x; }
    [[nodiscard]] int Height() const { return m_Size.y; }
    // Sizes below one pixel are raised to one: a minimised window must not divide by zero.
    void SetSize(glm::ivec2 size);

    [[nodiscard]] const SafeAreaInsets& Insets() const { return m_Insets; }
    // Negative insets are taken as zero; insets wider than the screen leave an empty area.
    void SetSafeAreaInsets(const SafeAreaInsets& insets);
    // The safe area in pixels, y down from the top left; never larger than the screen.
    [[nodiscard]] ScreenRect SafeArea() const;

private:
    glm::ivec2 m_Size = k_DefaultSize;
    SafeAreaInsets m_Insets;
};

}  // namespace engine
