/*
 * Lays text out in three passes: the UTF-8 is decoded to code points, each paragraph is broken
 * into index ranges, and each range becomes a TextLine with placed glyphs. Breaking works in the
 * font's base pixels and placing in canvas units, with Scale converting between them. All lines
 * must be known before the first is placed, because vertical alignment depends on their number.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <string>

namespace engine::ui {

namespace {

constexpr char32_t k_Replacement = 0xFFFD;
constexpr float k_FitTolerance = 0.01f;  // a line exactly as wide as the box still fits

// Width of the code points [first, last) on one line, kerning included, in base pixels.
float Measure(Font& font, const std::u32string& text, std::size_t first, std::size_t last)
{
    float width = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
        // Kerning belongs to a pair inside the range, so the first code point takes none from the
        // one before it.
        if (i > first) {
            width += font.Kerning(text[i - 1], text[i]);
        }
        width += font.Glyph(text[i]).Advance;
    }
    return width;
}

struct LineRange {
    std::size_t First;
    std::size_t Last;  // one past the last code point shown
};

// Breaks one paragraph (no "\n") [first, last) into lines.
void BreakParagraph(Font& font, const std::u32string& text, std::size_t first, std::size_t last, float maxWidth,
                    bool wrap, std::vector<LineRange>& out)
{
    // An empty paragraph measures 0 and, in a box of non-negative width, still gives one empty
    // range; that is how blank lines keep their height.
    if (!wrap || Measure(font, text, first, last) <= maxWidth + k_FitTolerance) {
        out.push_back({first, last});
        return;
    }
    // Example with every advance 10, no kerning and a width of 50: "aaa bbb" fits up to index 4,
    // the second "b" would reach 60, and the last space is at 3. The first line is [0, 3), the
    // space is skipped, and the next line starts at 4.
    std::size_t lineStart = first;
    while (lineStart < last) {
        // Extend the line character by character; remember the last space to break at.
        std::size_t end = lineStart;
        // The value `last` means no space found yet, since `end` stays below it.
        std::size_t lastSpace = last;
        float width = 0.0f;
        while (end < last) {
            const float kerning = end > lineStart ? font.Kerning(text[end - 1], text[end]) : 0.0f;
            const float extended = width + kerning + font.Glyph(text[end]).Advance;
            if (extended > maxWidth + k_FitTolerance) {
                break;
            }
            // A space that opens the line is no break point: breaking there would leave an empty
            // line before the word.
            if (text[end] == U' ' && end > lineStart) {
                lastSpace = end;
            }
            width = extended;
            ++end;
        }
        if (end == last) {
            out.push_back({lineStart, last});
            return;
        }
        if (text[end] == U' ') {
            lastSpace = end;  // the space that did not fit is the break
        }
        // Without a space the word is cut where it stopped fitting. Taking at least one code point
        // keeps the loop moving when the box is narrower than a single glyph.
        std::size_t lineEnd = lastSpace != last ? lastSpace : std::max(end, lineStart + 1);
        std::size_t next = lineEnd;
        while (lineEnd > lineStart && text[lineEnd - 1] == U' ') {
            --lineEnd;  // trailing spaces of the line
        }
        while (next < last && text[next] == U' ') {
            ++next;  // spaces at the break
        }
        out.push_back({lineStart, lineEnd});
        lineStart = next;
    }
}

float AlignOffset(int part, float room)
{
    // Room is negative when the content is larger than the box: a line of 140 in a box of 100
    // starts at -20 when centred and at -40 when right aligned.
    return part == 0 ? 0.0f : part == 1 ? room * 0.5f : room;
}

}  // namespace

namespace {

// The code points of `text` into `out`, which keeps its memory.
void DecodeUtf8Into(std::string_view text, std::u32string& out)
{
    out.clear();
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(k_Replacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
        // C3 A9 the lead gives 3, and (3 << 6) | 0x29 is U+00E9.
        char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(k_Replacement);
            // Only the lead is skipped, so a good character right after a broken sequence is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(codepoint);
        i += static_cast<std::size_t>(length);
    }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    DecodeUtf8Into(text, out);
    return out;
}

TextLayout TextLayout::Build(Font& font, std::string_view text, const TextSettings& settings)
{
    TextLayout layout;
    BuildInto(font, text, settings, layout);
    return layout;
}

void TextLayout::BuildInto(Font& font, std::string_view text, const TextSettings& settings, TextLayout& layout)
{
    layout.Glyphs.clear();
    layout.Lines.clear();
    layout.Size = glm::vec2(0.0f);
    layout.Scale = settings.Size / static_cast<float>(font.BaseSize());
    const float scale = layout.Scale;
    // Leaves an empty layout and keeps the division by scale below from seeing zero.
    if (scale <= 0.0f) {
        return;
    }
    // Scratch kept from one layout to the next: text laid out on the UI's thread only.
    thread_local std::u32string codepoints;
    thread_local std::vector<LineRange> ranges;
    DecodeUtf8Into(text, codepoints);
    ranges.clear();
    // With a font size of 18 and a base size of 36 the scale is 0.5, so a box 100 wide holds 200
    // base pixels.
    const float maxWidth = settings.Box.x / scale;

    std::size_t start = 0;
    // The extra step at size() closes the last paragraph, so "a\n" gives two lines.
    for (std::size_t i = 0; i <= codepoints.size(); ++i) {
        if (i == codepoints.size() || codepoints[i] == U'\n') {
            BreakParagraph(font, codepoints, start, i, maxWidth, settings.Wrap, ranges);
            start = i + 1;
        }
    }

    const float lineHeight = font.LineSkip() * scale * settings.LineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(ranges.size());
    const float top = AlignOffset(VerticalPart(settings.Alignment), settings.Box.y - blockHeight);
    const int horizontal = HorizontalPart(settings.Alignment);
    layout.Size.y = blockHeight;
    for (std::size_t l = 0; l < ranges.size(); ++l) {
        TextLine line;
        line.First = layout.Glyphs.size();
        // Trailing spaces are left out of the width used for alignment, but the loop below still
        // places their glyphs.
        std::size_t shown = ranges[l].Last;
        while (shown > ranges[l].First && codepoints[shown - 1] == U' ') {
            --shown;
        }
        line.Width = Measure(font, codepoints, ranges[l].First, shown) * scale;
        line.Left = AlignOffset(horizontal, settings.Box.x - line.Width);
        line.Baseline = top + lineHeight * static_cast<float>(l) + font.Ascent() * scale;
        float pen = line.Left;
        for (std::size_t i = ranges[l].First; i < ranges[l].Last; ++i) {
            if (i > ranges[l].First) {
                pen += font.Kerning(codepoints[i - 1], codepoints[i]) * scale;
            }
            const GlyphMetrics& metrics = font.Glyph(codepoints[i]);
            PlacedGlyph glyph;
            glyph.Codepoint = codepoints[i];
            glyph.Pen = {pen, line.Baseline};
            // Glyph metrics run up from the baseline while the layout runs down, so MaxY gives the
            // top of the ink and MinY the bottom.
            glyph.InkMin = {pen + metrics.MinX * scale, line.Baseline - metrics.MaxY * scale};
            glyph.InkMax = {pen + metrics.MaxX * scale, line.Baseline - metrics.MinY * scale};
            glyph.Line = static_cast<int>(l);
            layout.Glyphs.push_back(glyph);
            pen += metrics.Advance * scale;
        }
        line.Count = layout.Glyphs.size() - line.First;
        layout.Size.x = std::max(layout.Size.x, line.Width);
        layout.Lines.push_back(line);
    }
}

}  // namespace engine::ui
