// Texture construction and validation.
#include "engine/core/Texture.h"

#include <spdlog/spdlog.h>

namespace engine {

Texture::Texture(Image image, Filter filter, Wrap wrap) : m_Image(std::move(image)), m_Filter(filter), m_Wrap(wrap) {}

std::shared_ptr<Texture> Texture::FromImage(Image image, Filter filter, Wrap wrap)
{
    if (!image.IsValid()) {
        spdlog::warn("Texture: image of {} x {} with {} bytes is not a valid RGBA image", image.Width, image.Height,
                     image.Pixels.size());
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Texture>(new Texture(std::move(image), filter, wrap));
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba, std::size_t byteCount)
{
    // The sign checks come first, so that no negative size is cast to a huge unsigned one. A 2 x 2
    // texture needs exactly 16 bytes.
    if (rgba == nullptr || width <= 0 || height <= 0 ||
        byteCount != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        spdlog::warn("Texture: {} bytes do not make a {} x {} RGBA texture", byteCount, width, height);
        return nullptr;
    }
    Image image;
    image.Width = width;
    image.Height = height;
    // Copies the bytes, so the caller's buffer need not outlive the call.
    image.Pixels.assign(rgba, rgba + byteCount);
    return FromImage(std::move(image));
}

std::shared_ptr<Texture> Texture::FromPngFile(const std::filesystem::path& path, Filter filter, Wrap wrap)
{
    std::optional<Image> image = Image::LoadPng(path);
    if (!image) {
        return nullptr;  // LoadPng said why
    }
    return FromImage(std::move(*image), filter, wrap);
}

// Swaps the image under the same Id; filter and wrap stay as they were. A refused image leaves the
// old pixels and version untouched.
bool Texture::SetPixels(Image image)
{
    if (!image.IsValid()) {
        spdlog::warn("Texture {}: refusing new pixels of {} x {} with {} bytes", Id(), image.Width, image.Height,
                     image.Pixels.size());
        return false;
    }
    m_Image = std::move(image);
    // The Id does not change here, so only the version shows that the pixels did.
    ++m_Version;
    return true;
}

}  // namespace engine
