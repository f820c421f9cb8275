// A UI text label in DejaVu Sans: the string (UTF-8), its size in canvas units, colour,
// alignment in the rectangle, wrapping and line spacing. The layout (see TextLayout) comes
// from the font's metrics and is kept until the text, a setting or the rectangle changes.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine::ui {

class Text : public Graphic {
public:
    static void DeclareFields(FieldList<Text>& f);

    [[nodiscard]] const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    [[nodiscard]] float FontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }
    [[nodiscard]] TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor alignment) { m_Alignment = alignment; }
    [[nodiscard]] bool Wrap() const { return m_Wrap; }
    void SetWrap(bool wrap) { m_Wrap = wrap; }
    [[nodiscard]] float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }

    // The layout in a rectangle of `box` canvas units; empty when the font cannot be read.
    [[nodiscard]] const TextLayout& LayoutIn(glm::vec2 box);
    // The layout in the text's own rectangle on its canvas.
    [[nodiscard]] const TextLayout& CurrentLayout();
    // Width and height the text needs on one line per paragraph, unwrapped.
    [[nodiscard]] glm::vec2 PreferredSize();

    void Populate(const UiNode& node, UiDrawList& list) override;

private:
    std::string m_Text;
    float m_FontSize = 36.0f;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_Wrap = true;
    float m_LineSpacing = 1.0f;

    TextLayout m_Layout;          // cached for m_LaidOutText and m_LaidOutSettings
    std::string m_LaidOutText;
    TextSettings m_LaidOutSettings;
    bool m_HasLayout = false;
};

}  // namespace engine::ui
