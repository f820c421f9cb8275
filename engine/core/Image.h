// Pixels in memory: 8-bit RGBA, rows from the top down. Textures are made from images and
// screenshots are read into them; PNG files are read with stb_image.
#pragma once

#include <glm/glm.hpp>  // Required for: glm::u8vec4

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // Width * Height * 4 bytes, top row first

    // An image of the given size filled with one colour; empty when the size is not positive.
    [[nodiscard]] static Image Filled(int width, int height, glm::u8vec4 color);
    // Reads a PNG (or any format stb_image knows) as RGBA; logs the path and reason on failure.
    [[nodiscard]] static std::optional<Image> LoadPng(const std::filesystem::path& path);
    // As LoadPng, without the log line: on failure `reason` says why (the content check
    // lists it beside the file).
    [[nodiscard]] static std::optional<Image> ReadPng(const std::filesystem::path& path, std::string& reason);

    // True when the size is positive and the pixel buffer matches it.
    [[nodiscard]] bool IsValid() const;
    // The pixel at (x, y), y from the top. Precondition: inside the image.
    [[nodiscard]] glm::u8vec4 At(int x, int y) const;
    // Sets the pixel at (x, y), y from the top. Precondition: inside the image.
    void Set(int x, int y, glm::u8vec4 color);
};

}  // namespace engine
