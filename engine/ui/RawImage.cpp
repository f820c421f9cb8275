/*
 * Draws one quad with a texture that is either set from code or found through a sprite name and
 * then kept.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/SpriteLibrary.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/World.h"

namespace engine::ui {

void RawImage::DeclareFields(FieldList<RawImage>& f)
{
    DeclareBaseFields(f);
    f.Add("m_Texture", &RawImage::m_Texture).Add("m_UvRect", &RawImage::m_UvRect);
}

std::shared_ptr<Texture> RawImage::GetTexture()
{
    // After SetTexture the name is no longer consulted, even if the texture given was null.
    if (!m_FromCode && !m_Resolved && !m_Texture.empty()) {
        if (const auto sprite = GetWorld().Services().Get<SpriteLibrary>().Find(m_Texture)) {
            // Only the sprite's texture is taken, not its Uv; m_UvRect alone chooses the part
            // shown.
            m_Resolved = sprite->Tex;
        }
    }
    return m_Resolved;
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture)
{
    m_Resolved = std::move(texture);
    m_FromCode = true;
}

void RawImage::Populate(const UiNode& node, UiDrawList& list)
{
    UiQuad quad = BaseQuad(node);
    const auto texture = GetTexture();
    quad.Tex = texture.get();
    // Turns a size into a far corner: x 0.25 and width 0.5 give u from 0.25 to 0.75.
    quad.Uv = {m_UvRect.x, m_UvRect.y, m_UvRect.x + m_UvRect.z, m_UvRect.y + m_UvRect.w};
    list.Add(quad);
}

}  // namespace engine::ui
