// Screenshots: reads what the GL back buffer shows into an image (top row first, as files
// and SDL count) and writes images as PNG files with stb_image_write.
#pragma once

#include "engine/core/Image.h"

#include <filesystem>
#include <optional>

namespace engine {

class Screenshot {
public:
    // The colour of the current GL context's back buffer, `width` x `height` from the bottom
    // left, turned top-down. Needs a current context; none when the size is not positive.
    [[nodiscard]] static std::optional<Image> ReadBackBuffer(int width, int height);
    // Writes the image as a PNG, creating missing folders; false (and a warning) on failure.
    static bool WritePng(const Image& image, const std::filesystem::path& path);
    // Reads the back buffer and writes it; false (and a warning) on failure.
    static bool Capture(int width, int height, const std::filesystem::path& path);
};

}  // namespace engine
