/*
 * Looks sprites up by name and draws a few built-in shapes on demand. Find tries the map first,
 * then Generate, which paints the shape's pixels and stores it through Add, so later lookups come
 * straight from the map. The round shapes are computed as distances to an edge, which EdgeCoverage
 * and Shape turn into smooth alpha. Add is the only way into the map, for generated shapes, folder
 * PNGs and callers' own images alike.
 */
#include "engine/core/SpriteLibrary.h"

#include "engine/core/Image.h"
#include "engine/core/Texture.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

constexpr int k_RoundedSize = 64;
constexpr float k_RoundedRadius = 24.0f;
constexpr int k_CircleSize = 128;
constexpr float k_RingWidth = 10.0f;

// An image whose alpha is the coverage returned for each pixel centre (white otherwise).
Image Shape(int width, int height, const std::function<float(glm::vec2)>& coverage)
{
    Image image = Image::Filled(width, height, glm::u8vec4(255, 255, 255, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Coverage functions may return values far outside 0 to 1; this clamp is what turns
            // them into a valid alpha.
            const float a = std::clamp(coverage(glm::vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
            image.Set(x, y, glm::u8vec4(255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))));
        }
    }
    return image;
}

// Coverage of a pixel whose centre lies `distance` inside the edge (negative: outside).
float EdgeCoverage(float distance)
{
    // Makes a ramp one pixel wide: a centre on the edge gives 0.5, half a pixel inside gives 1,
    // half a pixel outside gives 0.
    return distance + 0.5f;
}

Image RoundedRect()
{
    const glm::vec2 half(k_RoundedSize * 0.5f);
    return Shape(k_RoundedSize, k_RoundedSize, [half](glm::vec2 p) {
        // Symmetry folds the four corners into one; q is measured from an inner box of half size
        // 32 - 24 = 8. Centre (0.5, 32.5) gives q = (23.5, -7.5), distance -0.5 and full coverage.
        const glm::vec2 q = glm::abs(p - half) - (half - glm::vec2(k_RoundedRadius));
        // Signed distance to the rounded edge, negative inside.
        const float distance =
            glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - k_RoundedRadius;
        return EdgeCoverage(-distance);
    });
}

Image Circle()
{
    const float radius = k_CircleSize * 0.5f;
    return Shape(k_CircleSize, k_CircleSize,
                 [radius](glm::vec2 p) { return EdgeCoverage(radius - glm::length(p - glm::vec2(radius))); });
}

Image Ring()
{
    const float radius = k_CircleSize * 0.5f;
    return Shape(k_CircleSize, k_CircleSize, [radius](glm::vec2 p) {
        const float d = glm::length(p - glm::vec2(radius));
        // The smaller of the two coverages keeps only the band between radius 54 and 64.
        return std::min(EdgeCoverage(radius - d), EdgeCoverage(d - (radius - k_RingWidth)));
    });
}

Image GradientDown()
{
    constexpr int k_Width = 4;
    constexpr int k_Height = 64;
    Image image = Image::Filled(k_Width, k_Height, glm::u8vec4(255));
    for (int y = 0; y < k_Height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(k_Height - 1);
        // The top row gives 255, the bottom one 140 (255 * 0.55, rounded).
        const auto grey = static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - 0.45f * t)));
        for (int x = 0; x < k_Width; ++x) {
            image.Set(x, y, glm::u8vec4(grey, grey, grey, 255));
        }
    }
    return image;
}

}  // namespace

std::shared_ptr<const Sprite> SpriteLibrary::Find(std::string_view name)
{
    // Checked before Generate, so a sprite added as "Circle" replaces the built-in one.
    if (const auto it = m_Sprites.find(name); it != m_Sprites.end()) {
        return it->second;
    }
    if (auto generated = Generate(name)) {
        return generated;
    }
    if (!m_Warned.contains(name)) {
        m_Warned.emplace(std::string(name), true);
        spdlog::warn("SpriteLibrary: no sprite named \"{}\"", name);
    }
    return nullptr;
}

bool SpriteLibrary::Contains(std::string_view name) const
{
    // False for a built-in shape until Find has generated it.
    return m_Sprites.contains(name);
}

std::shared_ptr<const Sprite> SpriteLibrary::Add(std::string name, const Image& image, glm::vec4 border)
{
    auto texture = Texture::FromImage(image, Texture::Filter::Linear, Texture::Wrap::Clamp);
    if (!texture) {
        spdlog::warn("SpriteLibrary: the image for sprite \"{}\" is empty or inconsistent", name);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = name;
    sprite->Tex = std::move(texture);
    sprite->PixelSize = glm::vec2(image.Width, image.Height);
    sprite->Border = border;
    // Replacing a name leaves the old sprite alive for whoever still holds it.
    m_Sprites[std::move(name)] = sprite;
    return sprite;
}

int SpriteLibrary::AddFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        spdlog::warn("SpriteLibrary: sprite folder \"{}\" does not exist", folder.string());
        return 0;
    }
    int added = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") {
            continue;
        }
        const auto image = Image::LoadPng(entry.path());  // logs the file and reason itself
        if (!image) {
            continue;
        }
        // "icons/Pistol.png" below the folder becomes "icons/Pistol", with forward slashes on
        // every platform.
        std::filesystem::path name = std::filesystem::relative(entry.path(), folder);
        name.replace_extension();
        if (Add(name.generic_string(), *image)) {
            ++added;
        }
    }
    return added;
}

std::shared_ptr<const Sprite> SpriteLibrary::Generate(std::string_view name)
{
    // 26 pixels on each side of 64 leave 12 in the middle to stretch.
    const float border = k_RoundedRadius + 2.0f;  // the corner and its soft edge
    if (name == "White") {
        return Add("White", Image::Filled(4, 4, glm::u8vec4(255)));
    }
    if (name == "RoundedRect") {
        return Add("RoundedRect", RoundedRect(), glm::vec4(border));
    }
    if (name == "Circle") {
        return Add("Circle", Circle());
    }
    if (name == "Ring") {
        return Add("Ring", Ring());
    }
    if (name == "GradientDown") {
        return Add("GradientDown", GradientDown());
    }
    return nullptr;
}

}  // namespace engine
