// One line of text drawn into pixels through SDL2_ttf in DejaVu Sans, for text shown in the
// 3-D world. The ink is white and its alpha is the glyph coverage, so a tint colours it. Works
// without a window: SDL2_ttf needs no video.
#pragma once

#include "engine/core/Image.h"

#include <glm/glm.hpp>  // Required for: glm::ivec2

#include <optional>
#include <string_view>

namespace engine {

class TextImage {
public:
    // Pixel sizes outside this range are clamped: smaller cannot be read, larger wastes
    // texture memory on a label.
    static constexpr int k_MinPixelSize = 6;
    static constexpr int k_MaxPixelSize = 256;

    // Width and height in pixels of `text` (UTF-8, one line) at `pixelSize`; the height is the
    // font's line height. Nothing for empty text or when the font cannot be read.
    [[nodiscard]] static std::optional<glm::ivec2> Measure(std::string_view text, int pixelSize);
    // The picture of `text` at `pixelSize`, Measure's size; nothing when Measure gives nothing.
    [[nodiscard]] static std::optional<Image> Render(std::string_view text, int pixelSize);
    // `pixelSize` inside the range above.
    [[nodiscard]] static int ClampPixelSize(int pixelSize);
};

}  // namespace engine
