/*
 * Reads glyph metrics and pictures from SDL_ttf on demand and keeps them for the font's lifetime.
 * Glyph and Kerning fill only the metric maps, which is enough for layout; RasterisedGlyph also
 * draws the picture into the atlas image in memory and marks it dirty. FlushAtlas then hands the
 * whole image to the texture, so it has to run after a frame's glyphs are requested and before
 * they are drawn.
 */
#include "engine/ui/Font.h"

#include "engine/core/Texture.h"
#include "engine/render/TtfText.h"

#include <SDL_ttf.h>  // Required for: TTF_OpenFont, glyph metrics and glyph pictures
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::ui {

namespace {
// Large enough that text stays sharp on big windows; metrics scale down from it.
constexpr int k_DefaultBaseSize = 64;
constexpr int k_AtlasSize = 1024;
constexpr int k_AtlasPadding = 1;  // keeps neighbours out of a glyph's filtered edge

}  // namespace

Font* Font::Default()
{
    // A failed open is kept as well: later calls return nullptr without trying the file again.
    static const std::unique_ptr<Font> s_Default = Open(k_TextFontFile, k_DefaultBaseSize);
    return s_Default.get();
}

std::unique_ptr<Font> Font::Open(const std::filesystem::path& file, int baseSize)
{
    if (baseSize <= 0) {
        spdlog::error("Font: base size {} for \"{}\" is not positive", baseSize, file.string());
        return nullptr;
    }
    if (!EnsureTtf("Font")) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), baseSize);
    if (!font) {
        spdlog::error("Font: cannot open \"{}\": {}", file.string(), TTF_GetError());
        return nullptr;
    }
    // The Font takes over the handle and closes it in its destructor. The constructor is private,
    // so std::make_unique cannot be used here.
    return std::unique_ptr<Font>(new Font(font, baseSize));
}

// The atlas texture is made from m_Atlas, so m_Atlas must stay declared before it. The atlas
// starts white with zero alpha, so linear filtering at a glyph's edge blends only alpha and brings
// in no dark fringe.
Font::Font(_TTF_Font* font, int baseSize)
    : m_Font(font),
      m_BaseSize(baseSize),
      m_Ascent(static_cast<float>(TTF_FontAscent(font))),
      m_Descent(static_cast<float>(TTF_FontDescent(font))),
      m_LineSkip(static_cast<float>(TTF_FontLineSkip(font))),
      m_Atlas(Image::Filled(k_AtlasSize, k_AtlasSize, glm::u8vec4(255, 255, 255, 0))),
      m_AtlasTexture(Texture::FromImage(m_Atlas, Texture::Filter::Linear, Texture::Wrap::Clamp))
{
    TTF_SetFontKerning(m_Font, 1);
}

Font::~Font()
{
    TTF_CloseFont(m_Font);
}

const GlyphMetrics& Font::Glyph(char32_t codepoint)
{
    return Lookup(codepoint);
}

// Returns a reference into the map. It stays valid as more glyphs are added, since an
// unordered_map does not move its elements when it grows.
GlyphMetrics& Font::Lookup(char32_t codepoint)
{
    if (const auto it = m_Glyphs.find(codepoint); it != m_Glyphs.end()) {
        return it->second;
    }
    // '?' itself skips this test; otherwise a font without it would recurse for ever.
    if (codepoint != U'?' && !TTF_GlyphIsProvided32(m_Font, codepoint)) {
        GlyphMetrics& fallback = Lookup(U'?');
        // Stores a copy of the '?' entry. If '?' is already drawn, the copy shares its place in
        // the atlas; if not, this character later gets a picture of '?' of its own.
        return m_Glyphs.emplace(codepoint, fallback).first->second;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    GlyphMetrics glyph;
    // On failure the zero metrics are kept, so the glyph takes no room and is not asked for again.
    if (TTF_GlyphMetrics32(m_Font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.Advance = static_cast<float>(advance);
        glyph.MinX = static_cast<float>(minX);
        glyph.MaxX = static_cast<float>(maxX);
        glyph.MinY = static_cast<float>(minY);
        glyph.MaxY = static_cast<float>(maxY);
    }
    return m_Glyphs.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(char32_t previous, char32_t next)
{
    // The previous character fills the high 32 bits and the next one the low 32, so the pairs A, V
    // and V, A get different keys.
    const std::uint64_t key = (static_cast<std::uint64_t>(previous) << 32) | next;
    if (const auto it = m_Kerning.find(key); it != m_Kerning.end()) {
        return it->second;
    }
    const float kerning = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(m_Font, previous, next));
    m_Kerning.emplace(key, kerning);
    return kerning;
}

const GlyphMetrics& Font::RasterisedGlyph(char32_t codepoint)
{
    GlyphMetrics& glyph = Lookup(codepoint);
    if (!glyph.Rasterised) {
        // A missing character carries the metrics of '?', so its picture must be that of '?' too.
        Rasterise(TTF_GlyphIsProvided32(m_Font, codepoint) ? codepoint : U'?', glyph);
    }
    return glyph;
}

void Font::Rasterise(char32_t codepoint, GlyphMetrics& glyph)
{
    // Set before anything can fail, so a glyph that cannot be drawn is not tried again on every
    // use.
    glyph.Rasterised = true;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(m_Font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        return;
    }
    // A fixed format of 32 bits per pixel lets alphaAt take the alpha from the top byte. Rows are
    // stepped in bytes because pitch is a byte count.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) {
        return;
    }
    // The ink's box in the surface.
    glm::ivec2 low(surface->w, surface->h);
    // The box starts inside out, so the first inked pixel sets both corners. A blank glyph leaves
    // high.x at -1, which is tested below before any atlas space is reserved.
    glm::ivec2 high(-1);
    auto alphaAt = [surface](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                  static_cast<std::ptrdiff_t>(y) * surface->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) > 0) {
                low = glm::min(low, glm::ivec2(x, y));
                high = glm::max(high, glm::ivec2(x, y));
            }
        }
    }
    glm::ivec2 at;
    // Both corners are inclusive: ink from column 3 to 10 is 8 wide.
    const glm::ivec2 size = high - low + 1;
    if (high.x >= 0 && Reserve(size, at)) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                m_Atlas.Set(at.x + x, at.y + y, glm::u8vec4(255, 255, 255, alphaAt(low.x + x, low.y + y)));
            }
        }
        // SDL_ttf puts the pen at the surface's left edge, or further in for a glyph whose ink
        // starts left of the pen, and the font's ascent at the top.
        const float penX = -std::min(glyph.MinX, 0.0f);
        glyph.HasBitmap = true;
        // With MinX -2 the pen is at column 2, so ink found at column 0 gets offset -2. Ink
        // starting at row 10 under an ascent of 60 gets -50, which is 50 pixels above the
        // baseline.
        glyph.BitmapOffset = glm::vec2(static_cast<float>(low.x) - penX, static_cast<float>(low.y) - m_Ascent);
        glyph.BitmapSize = glm::vec2(size);
        glyph.Uv = glm::vec4(glm::vec2(at), glm::vec2(at + size)) / static_cast<float>(k_AtlasSize);
        m_AtlasDirty = true;
    }
    SDL_FreeSurface(surface);
}

// Packs glyphs left to right on shelves, each as high as its tallest glyph with padding.
bool Font::Reserve(glm::ivec2 size, glm::ivec2& at)
{
    const glm::ivec2 padded = size + k_AtlasPadding;
    // At x 1000 a glyph 41 wide with padding would end at 1041, past 1024, so a new shelf starts
    // below the current one.
    if (m_Shelf.x + padded.x > k_AtlasSize) {
        m_Shelf = glm::ivec2(0, m_Shelf.y + m_ShelfHeight);
        m_ShelfHeight = 0;
    }
    // Tested after the move to a new shelf. A refused glyph takes no space, so a lower one may
    // still fit later.
    if (padded.x > k_AtlasSize || m_Shelf.y + padded.y > k_AtlasSize) {
        if (!m_WarnedFull) {
            m_WarnedFull = true;
            spdlog::warn("Font: the glyph atlas ({0}x{0}) is full; further glyphs are not drawn", k_AtlasSize);
        }
        return false;
    }
    at = m_Shelf;
    m_Shelf.x += padded.x;
    m_ShelfHeight = std::max(m_ShelfHeight, padded.y);
    return true;
}

void Font::FlushAtlas()
{
    if (m_AtlasDirty && m_AtlasTexture) {
        m_AtlasTexture->SetPixels(m_Atlas);
        m_AtlasDirty = false;
    }
}

}  // namespace engine::ui
