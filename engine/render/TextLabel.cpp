// Text labels: keeping the shared text texture up to date, sizing and placing the quad, and
// the render scene registration.
#include "engine/render/TextLabel.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextImage.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

#include <spdlog/spdlog.h>

namespace engine {

void TextLabel::DeclareFields(FieldList<TextLabel>& f)
{
    f.Add("m_Text", &TextLabel::m_Text)
        .Add("m_FontSize", &TextLabel::m_FontSize)
        .Add("m_Color", &TextLabel::m_Color)
        .Add("m_LineHeight", &TextLabel::m_LineHeight)
        .Add("m_Alignment", &TextLabel::m_Alignment)
        .Add("m_Billboard", &TextLabel::m_Billboard);
}

void TextLabel::RegisterType()
{
    ComponentRegistry::Instance().Register<TextLabel>("TextLabel");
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
    m_Picture = TextImageCache::Acquire(m_Text, m_FontSize, std::move(m_Picture));
}

glm::vec2 TextLabel::WorldSize() const
{
    if (!m_Picture || m_Picture->Size.y <= 0) {
        return glm::vec2(0.0f);
    }
    const float aspect = static_cast<float>(m_Picture->Size.x) / static_cast<float>(m_Picture->Size.y);
    return {m_LineHeight * aspect, m_LineHeight};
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
    if (!m_Picture || !quad) {
        return;
    }
    list.Add(*quad, m_Picture->Surface, SpriteRenderer::QuadToWorld(*this, WorldSize(), AnchorOffset(), m_Billboard),
             m_Color);
}

}  // namespace engine
