// Where each glyph of a text goes in its rectangle, worked out from the font's glyph metrics
// alone (no window needed). Units are canvas units, y down from the rectangle's top left.
//
// Rules: "\n" starts a new line. With wrapping on, a line breaks at the last space that keeps
// it inside the width; a word wider than the whole width is broken between characters; the
// spaces at a break are dropped. Without wrapping, lines run past the width. Each line is
// placed left, centred or right by its own width (trailing spaces not counted); the block of
// lines is placed top, middle or bottom by lines x line height, where line height is the
// font's line skip x line spacing. Text that does not fit runs out of the rectangle.
#pragma once

#include "engine/ui/UiEnums.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace engine::ui {

class Font;

struct TextSettings {
    float Size = 36.0f;          // the font's pixel size in canvas units
    glm::vec2 Box{0.0f};         // the rectangle's width and height
    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool Wrap = true;
    float LineSpacing = 1.0f;

    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct PlacedGlyph {
    char32_t Codepoint = 0;
    glm::vec2 Pen{0.0f};         // the pen on the baseline where the glyph starts
    glm::vec2 InkMin{0.0f};      // the glyph's ink box
    glm::vec2 InkMax{0.0f};
    int Line = 0;
};

struct TextLine {
    std::size_t First = 0;       // index of its first glyph in Glyphs
    std::size_t Count = 0;
    float Left = 0.0f;           // x where the line starts
    float Width = 0.0f;          // advance of its glyphs, kerning included, no trailing spaces
    float Baseline = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> Glyphs;  // visible and blank glyphs, in reading order
    std::vector<TextLine> Lines;
    glm::vec2 Size{0.0f};             // widest line x (lines x line height)
    float Scale = 1.0f;               // canvas units per font base pixel

    // Lays out UTF-8 `text` (invalid bytes show as U+FFFD) with `font`.
    [[nodiscard]] static TextLayout Build(Font& font, std::string_view text, const TextSettings& settings);
    // The same into `layout`, whose lists keep their memory: a number that changes every frame
    // is laid out again without allocating.
    static void BuildInto(Font& font, std::string_view text, const TextSettings& settings, TextLayout& layout);
};

// The code points of UTF-8 text; each invalid or cut-off sequence gives one U+FFFD.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::ui
