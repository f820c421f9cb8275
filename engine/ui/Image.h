// A UI image: a sprite from the SpriteLibrary tinted by the colour, or the plain colour when
// it names no sprite. A sliced image keeps the sprite's borders at their size (in canvas
// units) and stretches the middle. A fill shows only part of it by the fill amount (0..1):
// horizontal from the left (origin 0) or right (1), vertical from the bottom (0) or top (1),
// or radial, a sector around the centre starting at the bottom (0), right (1), top (2) or
// left (3). A filled image is drawn simple, not sliced.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/core/Sprite.h"
#include "engine/ui/UiEnums.h"

#include <memory>
#include <string>

namespace engine::ui {

class Image : public Graphic {
public:
    static void DeclareFields(FieldList<Image>& f);

    // The sprite shown, or nullptr for a plain colour.
    [[nodiscard]] std::shared_ptr<const Sprite> GetSprite();
    // By name in the SpriteLibrary ("" for a plain colour).
    void SetSprite(std::string name);
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    [[nodiscard]] ImageType Type() const { return m_Type; }
    void SetType(ImageType type) { m_Type = type; }
    [[nodiscard]] FillMethod Fill() const { return m_FillMethod; }
    void SetFill(FillMethod method) { m_FillMethod = method; }
    [[nodiscard]] float FillAmount() const { return m_FillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    [[nodiscard]] int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { m_FillOrigin = origin; }
    [[nodiscard]] bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool clockwise) { m_FillClockwise = clockwise; }

    void Populate(const UiNode& node, UiDrawList& list) override;

private:
    void CutLinearFill(UiQuad& quad) const;
    void AddSliced(const UiNode& node, const Sprite& sprite, const UiQuad& whole, UiDrawList& list) const;

    std::string m_Sprite;
    ImageType m_Type = ImageType::Simple;
    FillMethod m_FillMethod = FillMethod::None;
    float m_FillAmount = 1.0f;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;

    std::shared_ptr<const Sprite> m_Resolved;  // the sprite m_Sprite named when last looked up
    std::string m_ResolvedName;
};

}  // namespace engine::ui
