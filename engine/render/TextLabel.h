// A line of text shown in the 3-D world: the numbers on bonus blocks and stat gates, "+12"
// on a gate. It draws as a quad whose unlit, see-through texture is the text drawn in DejaVu
// Sans at m_FontSize pixels; the quad is m_LineHeight world units high and as wide as the
// text's picture is for that height, placed around its object by m_Alignment, facing along
// the object or turned to the main camera (billboard). The colour tints it. Labels showing
// the same text at the same size share one texture and material and so draw as one batch;
// changing the text draws a texture only when the text differs.
// {"type": "TextLabel", "m_Text": "+12", "m_FontSize": 64, "m_LineHeight": 0.8,
//  "m_Color": "#FFFFFF", "m_Alignment": "MiddleCenter", "m_Billboard": false}
#pragma once

#include "engine/render/RenderScene.h"
#include "engine/render/TextImageCache.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/render/TextAnchor.h"

#include <memory>
#include <string>

namespace engine {

class TextLabel final : public Component, public RenderScene::Source {
public:
    static void DeclareFields(FieldList<TextLabel>& f);
    // Makes "TextLabel" known to templates and clones (safe to call again).
    static void RegisterType();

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

    // Width and height of the quad in world units (before the object's scale); zero for no text.
    [[nodiscard]] glm::vec2 WorldSize() const;
    // The material it draws with; null while it shows no text.
    [[nodiscard]] const Material* CurrentMaterial() const { return m_Picture ? &m_Picture->Surface : nullptr; }
    // The texture of its text; null while it shows no text.
    [[nodiscard]] const Texture* CurrentTexture() const { return m_Picture ? m_Picture->Picture.get() : nullptr; }

private:
    void Refresh();
    [[nodiscard]] glm::vec2 AnchorOffset() const;

    std::string m_Text;
    int m_FontSize = 64;
    glm::vec4 m_Color{1.0f};
    float m_LineHeight = 1.0f;
    TextAnchor m_Alignment = TextAnchor::MiddleCenter;
    bool m_Billboard = false;

    std::shared_ptr<const TextImageCache::Entry> m_Picture;  // the texture of m_Text, shared
    bool m_WarnedSize = false;
};

}  // namespace engine
