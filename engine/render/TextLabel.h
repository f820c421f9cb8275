// A line of text shown in the 3-D world: the numbers on bonus blocks and stat gates, "+12"
// on a gate. It draws as one quad per glyph cut from the shared glyph page (GlyphAtlas: DejaVu
// Sans, unlit, see-through); the line is m_LineHeight world units high and as wide as its
// glyphs run for that height, placed around its object by m_Alignment, facing along the
// object or turned to the main camera (billboard). The colour tints it. Every label shares the
// page's material, so labels batch together whatever they show, and changing the text only
// lays out its glyphs again: no texture is drawn unless a glyph is new to the page.
// m_FontSize is the pixel size a label asks for; the page's size serves every label.
// A label lying on an opaque face (a block's number, a clip's counter) sets m_OnSolid: it then
// draws right after the opaque things, every such label in one batch, over any plate there.
// {"type": "TextLabel", "m_Text": "+12", "m_FontSize": 64, "m_LineHeight": 0.8,
//  "m_Color": "#FFFFFF", "m_Alignment": "MiddleCenter", "m_Billboard": false, "m_OnSolid": false}
#pragma once

#include "engine/render/RenderScene.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/render/TextAnchor.h"

#include <glm/glm.hpp>  // Required for: glm::vec2, glm::vec4

#include <string>
#include <vector>

namespace engine {

class GlyphAtlas;

class TextLabel final : public Component, public RenderScene::Source {
public:
    static void DeclareFields(FieldList<TextLabel>& f);
    // Makes "TextLabel" known to templates and clones (safe to call again).
    static void RegisterType();

    TextLabel();

    void OnEnable() override;
    void OnDisable() override;
    void Contribute(RenderList& list) const override;

    [[nodiscard]] const std::string& GetText() const { return m_Text; }
    // Shows `text` (UTF-8, one line); the same text again costs nothing.
    void SetText(std::string text);
    // Pixel height of the font in the texture (sharpness, not size in the world).
    [[nodiscard]] int FontSize() const { return m_FontSize; }
    void SetFontSize(int pixels);
    [[nodiscard]] const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }
    [[nodiscard]] float LineHeight() const { return m_LineHeight; }
    void SetLineHeight(float height) { m_LineHeight = height; }
    [[nodiscard]] TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor alignment) { m_Alignment = alignment; }
    [[nodiscard]] bool Billboard() const { return m_Billboard; }
    void SetBillboard(bool billboard) { m_Billboard = billboard; }
    [[nodiscard]] bool OnSolid() const { return m_OnSolid; }
    void SetOnSolid(bool onSolid) { m_OnSolid = onSolid; }

    // Width and height of the quad in world units (before the object's scale); zero for no text.
    [[nodiscard]] glm::vec2 WorldSize() const;
    // The material it draws with (the glyph page's); null while it shows no text.
    [[nodiscard]] const Material* CurrentMaterial() const;
    // The texture its glyphs are cut from; null while it shows no text.
    [[nodiscard]] const Texture* CurrentTexture() const;
    // The quads it draws, one per glyph with ink.
    [[nodiscard]] std::size_t GlyphCount() const { return m_Glyphs.size(); }

private:
    // One glyph's quad in the line's own units (0 to 1 from left to right and bottom to top)
    // and where its ink lies on the page.
    struct PlacedGlyph {
        glm::vec2 Centre{0.0f};
        glm::vec2 Size{0.0f};
        glm::vec4 UvRect{1.0f, 1.0f, 0.0f, 0.0f};
    };

    void Refresh();
    [[nodiscard]] glm::vec2 AnchorOffset() const;
    [[nodiscard]] const Material& SurfaceOf(const GlyphAtlas& atlas) const;

    std::string m_Text;
    int m_FontSize = 64;
    glm::vec4 m_Color{1.0f};
    float m_LineHeight = 1.0f;
    TextAnchor m_Alignment = TextAnchor::MiddleCenter;
    bool m_Billboard = false;
    bool m_OnSolid = false;

    std::vector<PlacedGlyph> m_Glyphs;  // of m_Text; keeps its memory when the text changes
    glm::vec2 m_LinePixels{0.0f};      // width and height of the line on the page
    bool m_WarnedSize = false;
};

}  // namespace engine
