// Image helpers and PNG reading through stb_image (compiled here, with private linkage so
// that no other module's copy of stb can clash with it).
#include "engine/core/Image.h"

#include <spdlog/spdlog.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>  // Required for: stbi_load_from_memory
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

Image Image::Filled(int width, int height, glm::u8vec4 color)
{
    Image image;
    if (width <= 0 || height <= 0) {
        return image;
    }
    image.Width = width;
    image.Height = height;
    // Widening each factor before multiplying keeps the product out of int, where 30000 x 30000 x
    // 4 = 3.6e9 would overflow.
    image.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
        std::memcpy(&image.Pixels[i], &color[0], 4);
    }
    return image;
}

namespace {

// What reading one PNG file gave: the image, or whether the file opened and stb's reason.
struct PngRead {
    // Set only after a successful decode; when it is empty, `opened` tells a file that would not
    // open from one that would not decode.
    std::optional<Image> image;
    bool opened = false;
    std::string reason;
};

PngRead ReadPngFile(const std::filesystem::path& path)
{
    PngRead read;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return read;
    }
    read.opened = true;
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds. `channels` receives the file's
    // own count, perhaps 3, so it must not be used to size the copy below.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                                &channels, 4);
    if (data == nullptr) {
        read.reason = stbi_failure_reason();
        return read;
    }
    Image& image = read.image.emplace();
    image.Width = width;
    image.Height = height;
    image.Pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // stb allocated this buffer, and the pixels have been copied out by now, so it goes back to
    // stb here.
    stbi_image_free(data);
    return read;
}

}  // namespace

std::optional<Image> Image::LoadPng(const std::filesystem::path& path)
{
    PngRead read = ReadPngFile(path);
    if (!read.opened) {
        spdlog::warn("Image: cannot open \"{}\"", path.string());
    } else if (!read.image) {
        spdlog::warn("Image: cannot decode \"{}\": {}", path.string(), read.reason);
    }
    // A member of a local is not moved implicitly on return; without std::move the whole pixel
    // buffer would be copied.
    return std::move(read.image);
}

std::optional<Image> Image::ReadPng(const std::filesystem::path& path, std::string& reason)
{
    PngRead read = ReadPngFile(path);
    if (!read.image) {
        // `reason` is written on failure only; after a success it still holds what the caller had
        // in it.
        reason = read.opened ? "cannot decode: " + read.reason : "cannot open the file";
    }
    return std::move(read.image);
}

bool Image::IsValid() const
{
    // The sign tests come first, so a negative size never reaches the casts, which would turn it
    // into a huge number.
    return Width > 0 && Height > 0 &&
           Pixels.size() == static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4;
}

glm::u8vec4 Image::At(int x, int y) const
{
    // Four bytes per pixel, row by row: with Width 10, pixel (3, 2) starts at (2 * 10 + 3) * 4 =
    // 92. Nothing checks the range, and an x equal to Width would land in the next row.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    return {Pixels[i], Pixels[i + 1], Pixels[i + 2], Pixels[i + 3]};
}

void Image::Set(int x, int y, glm::u8vec4 color)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    std::memcpy(&Pixels[i], &color[0], 4);
}

}  // namespace engine
