/*
 * Turns a string into one textured quad per visible glyph. Populate and CurrentLayout both go
 * through LayoutIn, which rebuilds the cached layout only when the text or a setting, box
 * included, differs from what it was built for. PreferredSize works apart from that cache.
 */
#include "engine/ui/Text.h"

#include "engine/scene/FieldList.h"
#include "engine/ui/Font.h"

namespace engine::ui {

void Text::DeclareFields(FieldList<Text>& f)
{
    DeclareBaseFields(f);
    f.Add("m_Text", &Text::m_Text)
        .Add("m_FontSize", &Text::m_FontSize)
        .Add("m_Alignment", &Text::m_Alignment)
        .Add("m_Wrap", &Text::m_Wrap)
        .Add("m_LineSpacing", &Text::m_LineSpacing);
}

const TextLayout& Text::LayoutIn(glm::vec2 box)
{
    const TextSettings settings{m_FontSize, box, m_Alignment, m_Wrap, m_LineSpacing};
    // The setters just store values; this comparison is what notices a change. The returned
    // reference points at m_Layout, so a later call with another box overwrites what it shows.
    if (m_HasLayout && settings == m_LaidOutSettings && m_Text == m_LaidOutText) {
        return m_Layout;
    }
    Font* font = Font::Default();
    if (font) {
        TextLayout::BuildInto(*font, m_Text, settings, m_Layout);
    } else {
        m_Layout = TextLayout{};
    }
    m_LaidOutText = m_Text;
    m_LaidOutSettings = settings;
    m_HasLayout = true;
    return m_Layout;
}

const TextLayout& Text::CurrentLayout()
{
    const auto node = UiTree::NodeOf(GetObject());
    return LayoutIn(node ? node->LocalSize() : glm::vec2(0.0f));
}

glm::vec2 Text::PreferredSize()
{
    Font* font = Font::Default();
    if (!font) {
        return glm::vec2(0.0f);
    }
    // With wrapping off, the box affects glyph positions but not Size, so a zero box will do.
    const TextSettings settings{m_FontSize, glm::vec2(0.0f), TextAnchor::UpperLeft, false, m_LineSpacing};
    return TextLayout::Build(*font, m_Text, settings).Size;
}

void Text::Populate(const UiNode& node, UiDrawList& list)
{
    Font* font = Font::Default();
    if (!font || m_Text.empty()) {
        return;
    }
    const TextLayout& layout = LayoutIn(node.LocalSize());
    const UiQuad base = BaseQuad(node);
    for (const PlacedGlyph& placed : layout.Glyphs) {
        const GlyphMetrics& glyph = font->RasterisedGlyph(placed.Codepoint);
        if (!glyph.HasBitmap) {
            continue;
        }
        // Pen counts from the rectangle's top left, so node.Min is added before the mapping to
        // pixels.
        const glm::vec2 min = node.Min + placed.Pen + glyph.BitmapOffset * layout.Scale;
        const glm::vec2 a = node.ToPixels(min);
        const glm::vec2 b = node.ToPixels(min + glyph.BitmapSize * layout.Scale);
        UiQuad quad = base;
        quad.Tex = font->AtlasTexture().get();
        // Sorting the corners keeps Min below Max even if the mapping flips an axis.
        quad.Rect = {glm::min(a, b), glm::max(a, b)};
        quad.Uv = glyph.Uv;
        list.Add(quad);
    }
}

}  // namespace engine::ui
