// Back buffer read-back and PNG writing. stb_image_write is compiled here with private
// linkage so that no other module's copy of it can clash.
#include "engine/platform/Screenshot.h"

#include <epoxy/gl.h>  // Required for: glReadPixels
#include <spdlog/spdlog.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>  // Required for: stbi_write_png
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <system_error>

namespace engine {

// Call this after drawing and before the buffers are swapped: a swap leaves the back buffer's
// contents undefined.
std::optional<Image> Screenshot::ReadBackBuffer(int width, int height)
{
    if (width <= 0 || height <= 0) {
        spdlog::warn("Screenshot: cannot read a back buffer of {} x {}", width, height);
        return std::nullopt;
    }
    Image image = Image::Filled(width, height, {0, 0, 0, 255});
    // Rows must be packed without padding to fit the image. With an alignment of 8, a row 3 pixels
    // wide would take 16 bytes instead of 12 and run past the end of the pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL_BACK belongs to the default framebuffer; with a framebuffer object bound for reading,
    // this raises a GL error and no image is returned.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        spdlog::warn("Screenshot: reading the back buffer failed with GL error 0x{:x}", error);
        return std::nullopt;
    }
    // GL counts rows from the bottom; images and screen positions count from the top.
    const auto row = static_cast<std::ptrdiff_t>(width) * 4;
    // Swaps rows in pairs from the outside in. With a height of 5, rows 0 and 4 change places,
    // then 1 and 3, and row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        const auto top = image.Pixels.begin() + y * row;
        const auto bottom = image.Pixels.begin() + (height - 1 - y) * row;
        std::swap_ranges(top, top + row, bottom);
    }
    return image;
}

bool Screenshot::WritePng(const Image& image, const std::filesystem::path& path)
{
    if (!image.IsValid()) {
        spdlog::warn("Screenshot: refusing to write an invalid {} x {} image to \"{}\"", image.Width, image.Height,
                     path.string());
        return false;
    }
    // A bare file name such as "shot.png" has no parent folder to create. A folder that already
    // exists is not an error.
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            spdlog::warn("Screenshot: cannot create the folder of \"{}\": {}", path.string(), error.message());
            return false;
        }
    }
    // The 4 is the channel count (RGBA) and the last argument the bytes from one row to the next;
    // stb returns 0 on failure.
    if (stbi_write_png(path.string().c_str(), image.Width, image.Height, 4, image.Pixels.data(), image.Width * 4) == 0) {
        spdlog::warn("Screenshot: cannot write \"{}\"", path.string());
        return false;
    }
    return true;
}

bool Screenshot::Capture(int width, int height, const std::filesystem::path& path)
{
    const std::optional<Image> image = ReadBackBuffer(width, height);
    // When the read fails, WritePng is not called, so no folder or file is created.
    return image && WritePng(*image, path);
}

}  // namespace engine
