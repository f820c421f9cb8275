// A UI image that shows a whole texture (or the part given by the UV rectangle) as it is:
// a gun's rendered icon, a picture made at run time. Without a texture it shows its colour.
#pragma once

#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace engine::ui {

class RawImage : public Graphic {
public:
    static void DeclareFields(FieldList<RawImage>& f);

    // The texture shown; from code, or the texture of the sprite that m_Texture names.
    [[nodiscard]] std::shared_ptr<Texture> GetTexture();
    void SetTexture(std::shared_ptr<Texture> texture);
    // The part of the texture shown: x, y (from the top left), width, height, in 0..1.
    [[nodiscard]] const glm::vec4& UvRect() const { return m_UvRect; }
    void SetUvRect(const glm::vec4& rect) { m_UvRect = rect; }

    void Populate(const UiNode& node, UiDrawList& list) override;

private:
    std::string m_Texture;  // a sprite name in the SpriteLibrary
    glm::vec4 m_UvRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> m_Resolved;
    bool m_FromCode = false;
};

}  // namespace engine::ui
