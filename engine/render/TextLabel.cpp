// Text labels: laying out the glyphs of the shared page, sizing and placing the line, and the
// render scene registration.
#include "engine/render/TextLabel.h"

#include "engine/render/GlyphAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextImage.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

#include <spdlog/spdlog.h>

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::translate, glm::scale

namespace engine {

namespace {

// The next character of UTF-8 `text` from `at`, which it moves past it; a broken sequence
// reads as U+FFFD (drawn as the font's '?').
char32_t NextCodepoint(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    const int length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (length < 0) {
        return U'\uFFFD';
    }
    char32_t codepoint = lead & (0x3F >> length);
    for (int i = 0; i < length; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return U'\uFFFD';
        }
        codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return codepoint;
}

}  // namespace

void TextLabel::DeclareFields(FieldList<TextLabel>& f)
{
    f.Add("m_Text", &TextLabel::m_Text)
        .Add("m_FontSize", &TextLabel::m_FontSize)
        .Add("m_Color", &TextLabel::m_Color)
        .Add("m_LineHeight", &TextLabel::m_LineHeight)
        .Add("m_Alignment", &TextLabel::m_Alignment)
        .Add("m_Billboard", &TextLabel::m_Billboard)
        .Add("m_OnSolid", &TextLabel::m_OnSolid);
}

void TextLabel::RegisterType()
{
    ComponentRegistry::Instance().Register<TextLabel>("TextLabel");
}

// Room for the longest number a block or clip counts up to, made with the label, so that
// neither counting nor a text set by another part's Awake (a copy switched on mid-run)
// allocates.
TextLabel::TextLabel()
{
    constexpr std::size_t k_GlyphsReserved = 12;
    m_Glyphs.reserve(k_GlyphsReserved);
}

void TextLabel::OnEnable()
{
    Refresh();  // fields read from a template or copied by a clone
    RenderScene::Of(GetWorld()).AddSource(*this);
}

void TextLabel::OnDisable()
{
    RenderScene::Of(GetWorld()).RemoveSource(*this);
}

void TextLabel::SetText(std::string text)
{
    if (text == m_Text && (m_Text.empty() || m_LinePixels.y > 0.0f)) {
        return;
    }
    m_Text = std::move(text);
    Refresh();
}

void TextLabel::SetFontSize(int pixels)
{
    m_FontSize = pixels;
    Refresh();
}

void TextLabel::Refresh()
{
    if (TextImage::ClampPixelSize(m_FontSize) != m_FontSize && !m_WarnedSize) {
        m_WarnedSize = true;
        spdlog::warn("TextLabel on \"{}\": font size {} is outside {} to {} pixels, using {}", GetObject().Name(),
                     m_FontSize, TextImage::k_MinPixelSize, TextImage::k_MaxPixelSize,
                     TextImage::ClampPixelSize(m_FontSize));
    }
    m_Glyphs.clear();
    m_LinePixels = glm::vec2(0.0f);
    GlyphAtlas* atlas = m_Text.empty() ? nullptr : GlyphAtlas::Shared();
    if (atlas == nullptr) {
        return;
    }
    // Pen positions in page pixels from the line's top left, y down; the line runs as far as
    // the last advance or the last ink, whichever is further.
    float pen = 0.0f;
    float right = 0.0f;
    char32_t previous = 0;
    const std::size_t firstGlyph = m_Glyphs.size();
    for (std::size_t at = 0; at < m_Text.size();) {
        const char32_t codepoint = NextCodepoint(m_Text, at);
        if (previous != 0) {
            pen += atlas->Kerning(previous, codepoint);
        }
        previous = codepoint;
        const GlyphAtlas::Glyph& glyph = atlas->Get(codepoint);
        if (glyph.HasInk) {
            const glm::vec2 low{pen + glyph.Offset.x, glyph.Offset.y};
            m_Glyphs.push_back({low + 0.5f * glyph.Size, glyph.Size, glyph.UvRect});
            right = std::max(right, low.x + glyph.Size.x);
        }
        pen += glyph.Advance;
    }
    m_LinePixels = glm::vec2(std::max(pen, right), atlas->LineHeight());
    if (m_LinePixels.x <= 0.0f || m_LinePixels.y <= 0.0f) {
        m_Glyphs.clear();
        m_LinePixels = glm::vec2(0.0f);
        return;
    }
    // Into the line's own units, y up.
    for (std::size_t i = firstGlyph; i < m_Glyphs.size(); ++i) {
        PlacedGlyph& placed = m_Glyphs[i];
        placed.Centre = glm::vec2(placed.Centre.x / m_LinePixels.x, 1.0f - placed.Centre.y / m_LinePixels.y);
        placed.Size /= m_LinePixels;
    }
}

const Material* TextLabel::CurrentMaterial() const
{
    const GlyphAtlas* atlas = m_LinePixels.y > 0.0f ? GlyphAtlas::Shared() : nullptr;
    return atlas ? &SurfaceOf(*atlas) : nullptr;
}

const Texture* TextLabel::CurrentTexture() const
{
    const GlyphAtlas* atlas = m_LinePixels.y > 0.0f ? GlyphAtlas::Shared() : nullptr;
    return atlas ? &atlas->Page() : nullptr;
}

const Material& TextLabel::SurfaceOf(const GlyphAtlas& atlas) const
{
    return m_OnSolid ? atlas.SurfaceOnSolid() : atlas.Surface();
}

glm::vec2 TextLabel::WorldSize() const
{
    if (m_LinePixels.y <= 0.0f) {
        return glm::vec2(0.0f);
    }
    return {m_LineHeight * m_LinePixels.x / m_LinePixels.y, m_LineHeight};
}

glm::vec2 TextLabel::AnchorOffset() const
{
    // In quad units from the object's position to the quad's centre: a left-aligned label
    // starts at its object and runs right, an upper one hangs below it.
    const int across = HorizontalPart(m_Alignment);
    const int down = VerticalPart(m_Alignment);
    return {0.5f * static_cast<float>(1 - across), 0.5f * static_cast<float>(down - 1)};
}

void TextLabel::Contribute(RenderList& list) const
{
    const std::shared_ptr<const Mesh>& quad = SpriteRenderer::UnitQuad();
    GlyphAtlas* atlas = m_Glyphs.empty() ? nullptr : GlyphAtlas::Shared();
    if (atlas == nullptr || !quad) {
        return;
    }
    atlas->Flush();  // glyphs new to the page since the last frame
    const glm::mat4 line = SpriteRenderer::QuadToWorld(*this, WorldSize(), AnchorOffset(), m_Billboard);
    for (const PlacedGlyph& glyph : m_Glyphs) {
        const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(glyph.Centre - 0.5f, 0.0f)),
                                           glm::vec3(glyph.Size, 1.0f));
        list.Add(*quad, SurfaceOf(*atlas), line * local, m_Color, glyph.UvRect);
    }
}

}  // namespace engine
