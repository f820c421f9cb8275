// Pattern generation into RGBA images.
#include "engine/render/ProceduralTexture.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {

// Callers return a default Image on false, so past this check the sizes are above zero and can
// serve as divisors.
bool CheckSize(const char* pattern, int width, int height, int count)
{
    if (width <= 0 || height <= 0 || count <= 0) {
        spdlog::warn("ProceduralTexture::{}: {} x {} with {} parts cannot be drawn", pattern, width, height, count);
        return false;
    }
    return true;
}

}  // namespace

Image ProceduralTexture::Checker(int size, int cells, glm::u8vec4 first, glm::u8vec4 second)
{
    if (!CheckSize("Checker", size, size, cells)) {
        return {};
    }
    Image image = Image::Filled(size, size, first);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Each product is divided on its own, giving column plus row, whose parity alternates
            // between neighbours. With size 8 and cells 2, pixel (5, 1) gives 1 + 0 and takes
            // `second`; (5, 5) gives 1 + 1 and keeps `first`.
            const int cell = x * cells / size + y * cells / size;
            if (cell % 2 == 1) {
                image.Set(x, y, second);
            }
        }
    }
    return image;
}

Image ProceduralTexture::Stripes(int width, int height, int count, glm::u8vec4 first, glm::u8vec4 second,
                                 bool vertical)
{
    if (!CheckSize("Stripes", width, height, count)) {
        return {};
    }
    Image image = Image::Filled(width, height, first);
    const int length = vertical ? width : height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Multiplying before dividing spreads a remainder over the stripes: length 10 with
            // count 3 gives widths 4, 3 and 3.
            if (((vertical ? x : y) * count / length) % 2 == 1) {
                image.Set(x, y, second);
            }
        }
    }
    return image;
}

Image ProceduralTexture::Gradient(int width, int height, glm::u8vec4 top, glm::u8vec4 bottom)
{
    if (!CheckSize("Gradient", width, height, 1)) {
        return {};
    }
    Image image = Image::Filled(width, height, top);
    for (int y = 0; y < height; ++y) {
        // A single row would divide by zero, so it takes `top`; otherwise the last row reaches
        // exactly 1.
        const float t = height == 1 ? 0.0f : static_cast<float>(y) / static_cast<float>(height - 1);
        const glm::vec4 blend = glm::mix(glm::vec4(top), glm::vec4(bottom), t);
        // Conversion to bytes truncates, so round first: 63.75 becomes 64, not 63.
        const glm::u8vec4 color(glm::clamp(glm::round(blend), 0.0f, 255.0f));
        for (int x = 0; x < width; ++x) {
            image.Set(x, y, color);
        }
    }
    return image;
}

}  // namespace engine
