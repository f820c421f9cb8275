// Drawing text lines through SDL2_ttf, with one open font per pixel size.
#include "engine/render/TextImage.h"

#include "engine/render/TtfText.h"

#include <SDL_ttf.h>  // Required for: TTF_OpenFont, TTF_SizeUTF8, TTF_RenderUTF8_Blended
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace engine {

namespace {


// Measures and draws single lines of text, giving white images whose alpha is the ink's coverage.
// Measuring and rendering both clamp the pixel size and take their font from the same static
// cache, so they agree on the font used. Empty text or a font that cannot be opened gives no value
// instead of an empty image. The cache has no lock, so calls must not overlap between threads.
struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

// The font at `pixelSize`, opened on first use; null (and one error) when it cannot be read.
TTF_Font* FontAt(int pixelSize)
{
    static std::map<int, std::unique_ptr<TTF_Font, FontCloser>> s_Fonts;
    static bool s_Failed = false;
    if (const auto it = s_Fonts.find(pixelSize); it != s_Fonts.end()) {
        return it->second.get();
    }
    // Reached only for a size not yet open: after one failure no new size is tried, so the error
    // is not logged again on every call, while sizes already open keep working.
    if (s_Failed) {
        return nullptr;
    }
    if (!EnsureTtf("TextImage")) {
        s_Failed = true;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(k_TextFontFile, pixelSize);
    if (font == nullptr) {
        s_Failed = true;
        spdlog::error("TextImage: cannot open \"{}\": {}", k_TextFontFile, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontKerning(font, 1);
    return s_Fonts.emplace(pixelSize, font).first->second.get();
}

// Copies an RGBA32 surface into an image, keeping the ink white and its coverage as alpha.
Image ToImage(const SDL_Surface& surface)
{
    Image image = Image::Filled(surface.w, surface.h, glm::u8vec4(255, 255, 255, 0));
    const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        // Rows are stepped by pitch because SDL may pad them. With a pitch of 16, the alpha of
        // pixel (2, 1) is at byte 16 + 2 * 4 + 3 = 27.
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            image.Set(x, y, glm::u8vec4(255, 255, 255, row[x * 4 + 3]));
        }
    }
    return image;
}

}  // namespace

int TextImage::ClampPixelSize(int pixelSize)
{
    return std::clamp(pixelSize, k_MinPixelSize, k_MaxPixelSize);
}

std::optional<glm::ivec2> TextImage::Measure(std::string_view text, int pixelSize)
{
    TTF_Font* font = text.empty() ? nullptr : FontAt(ClampPixelSize(pixelSize));
    if (font == nullptr) {
        return std::nullopt;
    }
    const std::string line(text);  // SDL2_ttf wants a terminated string
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0 || width <= 0) {
        return std::nullopt;
    }
    // The height is the font's own, so it does not depend on which letters the line holds.
    return glm::ivec2(width, TTF_FontHeight(font));
}

std::optional<Image> TextImage::Render(std::string_view text, int pixelSize)
{
    TTF_Font* font = text.empty() ? nullptr : FontAt(ClampPixelSize(pixelSize));
    if (font == nullptr) {
        return std::nullopt;
    }
    const std::string line(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        spdlog::warn("TextImage: cannot draw \"{}\": {}", line, TTF_GetError());
        return std::nullopt;
    }
    // ToImage reads alpha as the fourth byte of each pixel, which RGBA32 guarantees on either byte
    // order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check below, so a failed conversion does not leak it.
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        spdlog::warn("TextImage: cannot convert the picture of \"{}\": {}", line, SDL_GetError());
        return std::nullopt;
    }
    Image image = ToImage(*rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
