// A texture as data: an RGBA image plus how it is sampled. Made from pixels in memory
// (procedural art, text labels) or from PNG files; the GL backend uploads it on first use
// and again after each change.
#pragma once

#include "engine/core/Image.h"
#include "engine/core/RenderId.h"

#include <filesystem>
#include <memory>

namespace engine {

class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Repeat, Clamp };

    // A texture of the image; none (and a warning) when the image is empty or inconsistent.
    [[nodiscard]] static std::shared_ptr<Texture> FromImage(Image image, Filter filter = Filter::Linear,
                                                            Wrap wrap = Wrap::Repeat);
    // A texture of `width` x `height` RGBA pixels, top row first.
    [[nodiscard]] static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba,
                                                             std::size_t byteCount);
    // A texture read from a PNG file; none (and a warning naming the file) when unreadable.
    [[nodiscard]] static std::shared_ptr<Texture> FromPngFile(const std::filesystem::path& path,
                                                              Filter filter = Filter::Linear,
                                                              Wrap wrap = Wrap::Repeat);

    [[nodiscard]] const Image& Pixels() const { return m_Image; }
    [[nodiscard]] int Width() const { return m_Image.Width; }
    [[nodiscard]] int Height() const { return m_Image.Height; }
    [[nodiscard]] Filter Filtering() const { return m_Filter; }
    [[nodiscard]] Wrap Wrapping() const { return m_Wrap; }
    [[nodiscard]] std::uint64_t Id() const { return m_Id.Value(); }
    [[nodiscard]] std::uint32_t Version() const { return m_Version; }

    // Replaces the pixels (a label whose text changed); refused with a warning when invalid.
    bool SetPixels(Image image);

private:
    Texture(Image image, Filter filter, Wrap wrap);

    Image m_Image;
    Filter m_Filter;
    Wrap m_Wrap;
    RenderId m_Id;
    std::uint32_t m_Version = 0;
};

}  // namespace engine
