/*
 * Turns an image into quads each time Populate runs. BaseQuad supplies the rectangle, clip and
 * colour, and GetSprite the texture and its UVs; the result is then a radial fill described in the
 * quad, a linear fill cut here, nine sliced pieces or one plain quad. A sprite found by name is
 * kept together with that name, so a change of m_Sprite that bypasses the setters is noticed as
 * well.
 */
#include "engine/ui/Image.h"

#include "engine/core/SpriteLibrary.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>

namespace engine::ui {

void Image::DeclareFields(FieldList<Image>& f)
{
    DeclareBaseFields(f);
    f.Add("m_Sprite", &Image::m_Sprite)
        .Add("m_Type", &Image::m_Type)
        .Add("m_FillMethod", &Image::m_FillMethod)
        .Add("m_FillAmount", &Image::m_FillAmount)
        .Add("m_FillOrigin", &Image::m_FillOrigin)
        .Add("m_FillClockwise", &Image::m_FillClockwise);
}

std::shared_ptr<const Sprite> Image::GetSprite()
{
    if (m_Sprite.empty()) {
        // With no name set, an empty m_ResolvedName marks a sprite given by code, which is
        // returned. A name left there means the sprite came from an earlier lookup and no longer
        // applies.
        return m_Resolved && m_ResolvedName.empty() ? m_Resolved : nullptr;
    }
    // While the result is null the lookup is repeated at each call, so a sprite that becomes
    // available later is picked up.
    if (!m_Resolved || m_ResolvedName != m_Sprite) {
        m_Resolved = GetWorld().Services().Get<SpriteLibrary>().Find(m_Sprite);
        m_ResolvedName = m_Sprite;
    }
    return m_Resolved;
}

void Image::SetSprite(std::string name)
{
    m_Sprite = std::move(name);
    // Needed for an empty name too: a sprite given by code would otherwise go on showing in place
    // of the plain colour.
    m_Resolved.reset();
    m_ResolvedName.clear();
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite)
{
    // A sprite given by code has no name to look up again: keep it as it is.
    m_Sprite.clear();
    m_ResolvedName.clear();
    m_Resolved = std::move(sprite);
}

void Image::SetFillAmount(float amount)
{
    m_FillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Populate(const UiNode& node, UiDrawList& list)
{
    // Clamped again because m_FillAmount is also declared as a field and can be written without
    // SetFillAmount.
    const float amount = std::clamp(m_FillAmount, 0.0f, 1.0f);
    const bool filled = m_FillMethod != FillMethod::None;
    if (filled && amount <= 0.0f) {
        return;
    }
    UiQuad quad = BaseQuad(node);
    const auto sprite = GetSprite();
    if (sprite) {
        quad.Tex = sprite->Tex.get();
        quad.Uv = sprite->Uv;
    }
    // A fill of 1 needs no cutting and falls through to the plain quad at the end.
    if (filled && amount < 1.0f) {
        if (m_FillMethod == FillMethod::Radial360) {
            quad.Fill = FillMethod::Radial360;
            quad.FillAmount = amount;
            quad.FillOrigin = std::clamp(m_FillOrigin, 0, 3);
            quad.FillClockwise = m_FillClockwise;
        } else {
            CutLinearFill(quad);
        }
        list.Add(quad);
        return;
    }
    if (!filled && m_Type == ImageType::Sliced && sprite && sprite->Border != glm::vec4(0.0f)) {
        AddSliced(node, *sprite, quad, list);
        return;
    }
    list.Add(quad);
}

void Image::CutLinearFill(UiQuad& quad) const
{
    const float amount = std::clamp(m_FillAmount, 0.0f, 1.0f);
    if (m_FillMethod == FillMethod::Horizontal) {
        // The UVs are cut by the same share as the rectangle, so the picture is uncovered, not
        // squeezed. For x from 100 to 300 and amount 0.25, the right origin leaves 250 to 300 and
        // the left one 100 to 150.
        const float width = quad.Rect.Width() * amount;
        const float uvWidth = (quad.Uv.z - quad.Uv.x) * amount;
        if (m_FillOrigin == 1) {  // from the right
            quad.Rect.Min.x = quad.Rect.Max.x - width;
            quad.Uv.x = quad.Uv.z - uvWidth;
        } else {
            quad.Rect.Max.x = quad.Rect.Min.x + width;
            quad.Uv.z = quad.Uv.x + uvWidth;
        }
    } else {
        // Y runs down, so filling from the bottom keeps Max.y and moves Min.y: 0 to 200 at 0.25
        // leaves 150 to 200.
        const float height = quad.Rect.Height() * amount;
        const float uvHeight = (quad.Uv.w - quad.Uv.y) * amount;
        if (m_FillOrigin == 1) {  // from the top
            quad.Rect.Max.y = quad.Rect.Min.y + height;
            quad.Uv.w = quad.Uv.y + uvHeight;
        } else {
            quad.Rect.Min.y = quad.Rect.Max.y - height;
            quad.Uv.y = quad.Uv.w - uvHeight;
        }
    }
}

void Image::AddSliced(const UiNode& node, const Sprite& sprite, const UiQuad& whole, UiDrawList& list) const
{
    const ScreenRect& r = whole.Rect;
    // A mirrored node has a negative scale, which would turn the borders inside out.
    const glm::vec2 scale = glm::abs(node.Scale);
    // Borders in window pixels, shrunk together when the image is smaller than both borders.
    glm::vec4 border(sprite.Border.x * scale.x, sprite.Border.y * scale.y, sprite.Border.z * scale.x,
                     sprite.Border.w * scale.y);
    // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, leaving no middle.
    // Each axis shrinks on its own.
    const float fitX = border.x + border.z > r.Width() ? r.Width() / (border.x + border.z) : 1.0f;
    const float fitY = border.y + border.w > r.Height() ? r.Height() / (border.y + border.w) : 1.0f;
    border *= glm::vec4(fitX, fitY, fitX, fitY);

    // Texture cuts use the sprite's own borders, not the shrunk ones, so a squeezed corner still
    // shows its whole picture. For a PixelSize of 64 across a UV span of 0.5, a border of 16 takes
    // 0.125.
    const glm::vec2 uvPerPixel = glm::vec2(whole.Uv.z - whole.Uv.x, whole.Uv.w - whole.Uv.y) / sprite.PixelSize;
    const std::array<float, 4> xs{r.Min.x, r.Min.x + border.x, r.Max.x - border.z, r.Max.x};
    const std::array<float, 4> ys{r.Min.y, r.Min.y + border.y, r.Max.y - border.w, r.Max.y};
    const std::array<float, 4> us{whole.Uv.x, whole.Uv.x + sprite.Border.x * uvPerPixel.x,
                                  whole.Uv.z - sprite.Border.z * uvPerPixel.x, whole.Uv.z};
    const std::array<float, 4> vs{whole.Uv.y, whole.Uv.y + sprite.Border.y * uvPerPixel.y,
                                  whole.Uv.w - sprite.Border.w * uvPerPixel.y, whole.Uv.w};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Copying the whole quad carries its texture, colour and clip into each piece.
            UiQuad piece = whole;
            piece.Rect = {{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}};
            piece.Uv = {us[column], vs[row], us[column + 1], vs[row + 1]};
            list.Add(piece);  // empty pieces (zero borders) are dropped there
        }
    }
}

}  // namespace engine::ui
