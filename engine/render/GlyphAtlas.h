// One texture page of glyph pictures that every text label in the 3-D world draws from: each
// glyph is drawn once, in white with its coverage as alpha, at the page's pixel size through
// SDL2_ttf in DejaVu Sans, and a label is a row of quads cut from the page. All labels share
// the page's material, so they batch together, and a label that changes its number costs no
// new texture: only a glyph the page has never held is drawn into it (and the page uploaded
// again, which the renderer does once for any number of new glyphs).
#pragma once

#include "engine/core/Image.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>  // Required for: glm::vec2, glm::vec4

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

class GlyphAtlas {
public:
    // A glyph at the page's pixel size, in pixels.
    struct Glyph {
        float Advance = 0.0f;
        bool HasInk = false;      // false for blanks and for glyphs that did not fit the page
        glm::vec2 Offset{0.0f};   // top left of the ink from the pen at the line's top, y down
        glm::vec2 Size{0.0f};     // of the ink
        // Maps the unit quad's UV (0 to 1, v up) onto the ink on the page: scale xy, offset zw.
        glm::vec4 UvRect{1.0f, 1.0f, 0.0f, 0.0f};
    };

    // The page every text label uses, opened on first use; null (and one error naming the
    // font file) when the font cannot be read.
    [[nodiscard]] static GlyphAtlas* Shared();
    // A page of `pageSize` square pixels for a font file at `pixelSize`; null (and an error
    // naming the file) when it cannot be read.
    [[nodiscard]] static std::unique_ptr<GlyphAtlas> Open(const std::filesystem::path& file, int pixelSize,
                                                          int pageSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    [[nodiscard]] int PixelSize() const { return m_PixelSize; }
    // Height of a line (ascent to descent) in pixels.
    [[nodiscard]] float LineHeight() const { return m_LineHeight; }
    // The glyph of `codepoint`, drawn into the page on first use; a character the font lacks
    // gets the glyph of '?'.
    [[nodiscard]] const Glyph& Get(char32_t codepoint);
    // Extra advance between two neighbours in pixels (negative pulls them together).
    [[nodiscard]] float Kerning(char32_t previous, char32_t next);

    // The unlit, see-through material textured with the page.
    [[nodiscard]] const Material& Surface() const { return m_Surface; }
    // The same for labels lying on opaque faces (Material::OnSolid), stacked over plates.
    [[nodiscard]] const Material& SurfaceOnSolid() const { return m_SurfaceOnSolid; }
    [[nodiscard]] const Texture& Page() const { return *m_Texture; }
    // Hands glyphs drawn since the last call to the page's texture.
    void Flush();
    // How many glyphs have been drawn into the page.
    [[nodiscard]] std::size_t GlyphsDrawn() const { return m_GlyphsDrawn; }

private:
    GlyphAtlas(_TTF_Font* font, int pixelSize, int pageSize);
    void Draw(char32_t codepoint, Glyph& glyph);
    [[nodiscard]] bool Reserve(glm::ivec2 size, glm::ivec2& at);

    _TTF_Font* m_Font;
    int m_PixelSize;
    int m_PageSize;
    float m_LineHeight = 0.0f;
    float m_Ascent = 0.0f;
    std::unordered_map<char32_t, Glyph> m_Glyphs;
    // Kerning of pairs of ASCII characters (what numbers and most labels use), filled as they
    // are first asked for, so that a label counting to a new number allocates nothing; NaN
    // for a pair not asked for yet. Other pairs go to the map.
    static constexpr std::size_t k_AsciiCount = 128;
    std::vector<float> m_AsciiKerning;
    std::unordered_map<std::uint64_t, float> m_Kerning;
    Image m_Pixels;
    std::shared_ptr<Texture> m_Texture;
    Material m_Surface;
    Material m_SurfaceOnSolid;
    glm::ivec2 m_Shelf{0};  // where the next glyph goes on the current shelf
    int m_ShelfHeight = 0;
    bool m_Dirty = false;
    bool m_WarnedFull = false;
    std::size_t m_GlyphsDrawn = 0;
};

}  // namespace engine
