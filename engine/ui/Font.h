// A TrueType font through SDL2_ttf (DejaVu Sans by default), opened once at a base pixel
// size. Glyph metrics (advance, ink box, kerning, ascent, line skip) are read at that size
// and scaled linearly to the size a text asks for, so text layout needs no window and
// gives the same result everywhere. Glyph pictures are drawn into one atlas texture the first
// time a text is drawn with them.
#pragma once

#include "engine/core/Image.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <unordered_map>

struct _TTF_Font;

namespace engine {
class Texture;
}

namespace engine::ui {

// One glyph at the font's base size, in pixels; y runs down from the baseline's top side
// the way the ink box does in the font (MaxY is the height above the baseline).
struct GlyphMetrics {
    float Advance = 0.0f;
    float MinX = 0.0f;
    float MaxX = 0.0f;
    float MinY = 0.0f;
    float MaxY = 0.0f;
    // Where the glyph's picture lies in the atlas, once drawn.
    bool Rasterised = false;
    bool HasBitmap = false;           // false for blanks (space) and glyphs that did not fit
    glm::vec4 Uv{0.0f};               // u0, v0, u1, v1 of the atlas
    glm::vec2 BitmapOffset{0.0f};     // top left of the picture from the pen on the baseline, y down
    glm::vec2 BitmapSize{0.0f};
};

class Font {
public:
    // The default UI font, DejaVu Sans, opened on first use; nullptr (and one error naming
    // the file) when it cannot be read.
    [[nodiscard]] static Font* Default();
    // A font file at a base size; nullptr (and an error naming the file) when unreadable.
    [[nodiscard]] static std::unique_ptr<Font> Open(const std::filesystem::path& file, int baseSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] int BaseSize() const { return m_BaseSize; }
    // Above the baseline, positive.
    [[nodiscard]] float Ascent() const { return m_Ascent; }
    // Below the baseline, negative.
    [[nodiscard]] float Descent() const { return m_Descent; }
    // Distance between the baselines of two lines.
    [[nodiscard]] float LineSkip() const { return m_LineSkip; }

    // Metrics of a glyph; a character the font lacks gets the metrics of '?'.
    [[nodiscard]] const GlyphMetrics& Glyph(char32_t codepoint);
    // Extra advance between two neighbours (negative pulls them together).
    [[nodiscard]] float Kerning(char32_t previous, char32_t next);
    // As Glyph, with its picture drawn into the atlas.
    [[nodiscard]] const GlyphMetrics& RasterisedGlyph(char32_t codepoint);

    // The atlas texture, with every glyph drawn so far (after FlushAtlas).
    [[nodiscard]] const std::shared_ptr<Texture>& AtlasTexture() const { return m_AtlasTexture; }
    // Hands newly drawn glyphs to the atlas texture (once a frame, before drawing).
    void FlushAtlas();

private:
    Font(_TTF_Font* font, int baseSize);
    GlyphMetrics& Lookup(char32_t codepoint);
    void Rasterise(char32_t codepoint, GlyphMetrics& glyph);
    bool Reserve(glm::ivec2 size, glm::ivec2& at);

    _TTF_Font* m_Font;
    int m_BaseSize;
    float m_Ascent = 0.0f;
    float m_Descent = 0.0f;
    float m_LineSkip = 0.0f;
    std::unordered_map<char32_t, GlyphMetrics> m_Glyphs;
    std::unordered_map<std::uint64_t, float> m_Kerning;

    Image m_Atlas;
    std::shared_ptr<Texture> m_AtlasTexture;
    glm::ivec2 m_Shelf{0};      // where the next glyph goes on the current shelf
    int m_ShelfHeight = 0;
    bool m_AtlasDirty = false;
    bool m_WarnedFull = false;
};

}  // namespace engine::ui
