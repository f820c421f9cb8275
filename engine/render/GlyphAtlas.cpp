// The labels' glyph page: opening the font, drawing glyphs onto shelves of the page, kerning.
#include "engine/render/GlyphAtlas.h"

#include "engine/render/TtfText.h"

#include <SDL_ttf.h>  // Required for: TTF_OpenFont, glyph metrics and glyph pictures
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The size most labels are made at: big numbers on blocks and gates stay sharp up close, and
// the page's smaller mip levels serve the far ones.
constexpr int k_SharedPixelSize = 96;
// Glyphs are never removed, so this bounds how many distinct ones fit: one with 50 pixels of ink
// takes 66 with padding, so a shelf holds 15 of them.
constexpr int k_SharedPageSize = 1024;
// Empty pixels around each glyph, so that the page's smaller mip levels do not blend a
// neighbour into a glyph's edge.
constexpr int k_Padding = 8;

}  // namespace

GlyphAtlas* GlyphAtlas::Shared()
{
    // The local static runs Open once. A failed open is kept as null, so later calls return null
    // at once without trying or logging again.
    static const std::unique_ptr<GlyphAtlas> s_Shared = Open(k_TextFontFile, k_SharedPixelSize, k_SharedPageSize);
    return s_Shared.get();
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::Open(const std::filesystem::path& file, int pixelSize, int pageSize)
{
    if (pixelSize <= 0 || pageSize < pixelSize) {
        spdlog::error("GlyphAtlas: a page of {} pixels cannot hold \"{}\" at {} pixels", pageSize, file.string(),
                      pixelSize);
        return nullptr;
    }
    if (!EnsureTtf("GlyphAtlas")) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (font == nullptr) {
        spdlog::error("GlyphAtlas: cannot open \"{}\": {}", file.string(), TTF_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. From here the atlas owns
    // the font and closes it in its destructor.
    return std::unique_ptr<GlyphAtlas>(new GlyphAtlas(font, pixelSize, pageSize));
}

// Members initialise in the header's order, and m_Pixels must stay declared before m_Texture,
// which is built from it. The page starts white with zero alpha, so filtering at a glyph's edge
// blends only coverage and brings in no dark fringe.
GlyphAtlas::GlyphAtlas(_TTF_Font* font, int pixelSize, int pageSize)
    : m_Font(font),
      m_PixelSize(pixelSize),
      m_PageSize(pageSize),
      m_LineHeight(static_cast<float>(TTF_FontHeight(font))),
      m_Ascent(static_cast<float>(TTF_FontAscent(font))),
      m_AsciiKerning(k_AsciiCount * k_AsciiCount, std::numeric_limits<float>::quiet_NaN()),
      m_Pixels(Image::Filled(pageSize, pageSize, glm::u8vec4(255, 255, 255, 0))),
      m_Texture(Texture::FromImage(m_Pixels, Texture::Filter::Linear, Texture::Wrap::Clamp))
{
    TTF_SetFontKerning(m_Font, 1);
    // Both materials hold the same texture, so one Flush refreshes labels of either kind.
    m_Surface.MainTexture = m_Texture;
    m_Surface.Transparent = true;
    m_Surface.Lit = false;
    m_SurfaceOnSolid.MainTexture = m_Texture;
    m_SurfaceOnSolid.Transparent = true;
    m_SurfaceOnSolid.Lit = false;
    m_SurfaceOnSolid.OnSolid = true;
    m_SurfaceOnSolid.Stack = 1;
}

GlyphAtlas::~GlyphAtlas()
{
    TTF_CloseFont(m_Font);
}

// The returned reference stays valid while more glyphs are added: std::unordered_map does not move
// its elements when it grows, and nothing here erases them.
const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codepoint)
{
    if (const auto it = m_Glyphs.find(codepoint); it != m_Glyphs.end()) {
        return it->second;
    }
    if (codepoint != U'?' && !TTF_GlyphIsProvided32(m_Font, codepoint)) {
        // The copy points at the same spot on the page as '?', so a lacking character takes no
        // room. The recursion ends at once because '?' itself skips this branch.
        const Glyph fallback = Get(U'?');
        return m_Glyphs.emplace(codepoint, fallback).first->second;
    }
    // The entry exists before drawing, so a glyph that fails stays cached as a blank and is
    // neither tried nor warned about again.
    Glyph& glyph = m_Glyphs[codepoint];
    Draw(codepoint, glyph);
    return glyph;
}

float GlyphAtlas::Kerning(char32_t previous, char32_t next)
{
    if (previous < k_AsciiCount && next < k_AsciiCount) {
        // One row per previous character: 'A' (65) before 'V' (86) is entry 65 * 128 + 86 = 8406.
        float& kerning = m_AsciiKerning[previous * k_AsciiCount + next];
        if (std::isnan(kerning)) {
            kerning = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(m_Font, previous, next));
        }
        return kerning;
    }
    // The previous character fills the upper 32 bits, so no two pairs share a key and the order of
    // a pair counts.
    const std::uint64_t key = (static_cast<std::uint64_t>(previous) << 32) | next;
    if (const auto it = m_Kerning.find(key); it != m_Kerning.end()) {
        return it->second;
    }
    const float kerning = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(m_Font, previous, next));
    m_Kerning.emplace(key, kerning);
    return kerning;
}

void GlyphAtlas::Draw(char32_t codepoint, Glyph& glyph)
{
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(m_Font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        spdlog::warn("GlyphAtlas: no metrics for U+{:04X}: {}", static_cast<std::uint32_t>(codepoint), TTF_GetError());
        return;
    }
    // Set before the picture is made, so a blank, or a glyph that cannot be drawn, still moves the
    // pen.
    glyph.Advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(m_Font, codepoint, SDL_Color{255, 255, 255, 255});
    // The conversion fixes the pixel layout so that alphaAt finds alpha in the top byte. Rows are
    // then stepped by pitch, which is in bytes and may be more than the width needs.
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (surface == nullptr) {
        spdlog::warn("GlyphAtlas: cannot draw U+{:04X}: {}", static_cast<std::uint32_t>(codepoint), SDL_GetError());
        return;
    }
    const auto alphaAt = [surface](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                  static_cast<std::ptrdiff_t>(y) * surface->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // The ink's box in the surface.
    glm::ivec2 low(surface->w, surface->h);
    // Stays at -1 when no pixel has any coverage, which is how a blank is told apart below.
    glm::ivec2 high(-1);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) > 0) {
                low = glm::min(low, glm::ivec2(x, y));
                high = glm::max(high, glm::ivec2(x, y));
            }
        }
    }
    const glm::ivec2 size = high - low + 1;
    glm::ivec2 at;
    // The ink test must come first: for a blank, size is negative and must not reach Reserve.
    if (high.x >= 0 && Reserve(size, at)) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                m_Pixels.Set(at.x + x, at.y + y, glm::u8vec4(255, 255, 255, alphaAt(low.x + x, low.y + y)));
            }
        }
        // SDL2_ttf puts the pen at the surface's left edge, or further in for a glyph whose ink
        // starts left of the pen, and the line's top at the surface's top.
        const float penX = -std::min(static_cast<float>(minX), 0.0f);
        glyph.HasInk = true;
        // With minX = -3 the pen is at column 3 of the surface, so ink starting at column 0 gets
        // an x offset of -3.
        glyph.Offset = glm::vec2(static_cast<float>(low.x) - penX, static_cast<float>(low.y));
        glyph.Size = glm::vec2(size);
        // Page rows run top down; the quad's v runs up and the shader flips it.
        const float page = static_cast<float>(m_PageSize);
        // On a 1024 page, ink 40 high at row 8 gives an offset of 1 - 48 / 1024 = 0.953 and a
        // scale of 0.039, so v = 1 lands on 0.992, the ink's top row.
        glyph.UvRect = glm::vec4(glm::vec2(size) / page, static_cast<float>(at.x) / page,
                                 1.0f - static_cast<float>(at.y + size.y) / page);
        m_Dirty = true;
        ++m_GlyphsDrawn;
    }
    SDL_FreeSurface(surface);
}

// Fills the page in shelves from left to right and top to bottom. On success `at` is the ink's
// corner inside the padding; on false it is left unset.
bool GlyphAtlas::Reserve(glm::ivec2 size, glm::ivec2& at)
{
    const glm::ivec2 padded = size + 2 * k_Padding;
    if (m_Shelf.x + padded.x > m_PageSize) {
        m_Shelf = glm::ivec2(0, m_Shelf.y + m_ShelfHeight);
        m_ShelfHeight = 0;
    }
    if (padded.x > m_PageSize || m_Shelf.y + padded.y > m_PageSize) {
        if (!m_WarnedFull) {
            m_WarnedFull = true;
            spdlog::warn("GlyphAtlas: the glyph page ({0}x{0}) is full; further glyphs are not drawn", m_PageSize);
        }
        return false;
    }
    at = m_Shelf + k_Padding;
    m_Shelf.x += padded.x;
    // The tallest glyph so far sets where the next shelf starts, so shelves cannot overlap.
    m_ShelfHeight = std::max(m_ShelfHeight, padded.y);
    return true;
}

// New glyphs exist only in m_Pixels until this runs, so it must come after the Get calls and
// before the labels are drawn. It sends the whole page, and does nothing when no glyph was added.
void GlyphAtlas::Flush()
{
    if (m_Dirty) {
        m_Texture->SetPixels(m_Pixels);
        m_Dirty = false;
    }
}

}  // namespace engine
