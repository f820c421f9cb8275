// The drawing buffer of the page's canvas in a browser. The page lays the canvas out at a size
// in CSS pixels (its visible area inside the phone's safe area); the game draws into a buffer of
// that size times the screen's device pixel ratio, so nothing is stretched or blurred, but at
// most twice the CSS size and 2560 pixels on its long side (unless the canvas is larger than
// that in CSS pixels), so a phone does not draw 4K.
#pragma once

#include <glm/glm.hpp>  // Required for: sizes

namespace engine {

class CanvasSize {
public:
    static constexpr double k_MaxPixelRatio = 2.0;
    static constexpr int k_MaxLongSide = 2560;

    // The buffer's size in pixels for a canvas of `cssSize` CSS pixels on a screen with
    // `pixelRatio` device pixels to the CSS pixel; never below 1 x 1. The buffer keeps the
    // canvas's shape, so one scale maps CSS pixels (the finger) to the buffer's.
    [[nodiscard]] static glm::ivec2 BufferFor(glm::dvec2 cssSize, double pixelRatio);
    // The device pixels one CSS pixel of that canvas covers in its buffer.
    [[nodiscard]] static double ScaleFor(glm::dvec2 cssSize, double pixelRatio);
};

}  // namespace engine
