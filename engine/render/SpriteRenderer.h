// Draws a sprite of the sprite library (or any texture) on a quad in the world: the coin of
// a money pickup, an icon over a gate. Unlit and see-through, tinted by its colour, of a size
// in world units, facing along its object or turned to the main camera (billboard). Sprite
// renderers showing the same sprite share one material and so draw as one batch.
// {"type": "SpriteRenderer", "m_Sprite": "icons/Coin", "m_Size": [0.6, 0.6], "m_Billboard": true}
#pragma once

#include "engine/render/RenderScene.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

#include <memory>
#include <string>

namespace engine {

namespace ui {
struct Sprite;
}

class SpriteRenderer final : public Component, public RenderScene::Source {
public:
    static void DeclareFields(FieldList<SpriteRenderer>& f)
    {
        f.Add("m_Sprite", &SpriteRenderer::m_Sprite)
            .Add("m_Color", &SpriteRenderer::m_Color)
            .Add("m_Size", &SpriteRenderer::m_Size)
            .Add("m_Billboard", &SpriteRenderer::m_Billboard);
    }
    // Makes "SpriteRenderer" known to templates and clones (safe to call again).
    static void RegisterType();

    // Where a quad of `size` world units, its centre moved by `offset` (in the quad's own
    // units), is drawn for `owner`: along the object's pose, or at its position turned to the
    // main camera with its scale when `billboard` (along the object when there is no camera).
    [[nodiscard]] static glm::mat4 QuadToWorld(const Component& owner, glm::vec2 size, glm::vec2 offset,
                                               bool billboard);
    // The unit quad every sprite and label draws on, shared with templates' "Quad" meshes.
    [[nodiscard]] static const std::shared_ptr<const Mesh>& UnitQuad();

    void OnEnable() override;
    void OnDisable() override;
    void Contribute(RenderList& list) const override;

    // The sprite's name in the library ("" when it shows a texture or nothing).
    [[nodiscard]] const std::string& SpriteName() const { return m_Sprite; }
    // Shows the library's sprite of that name; a name the library lacks draws nothing.
    void SetSprite(std::string name);
    // Shows a whole texture instead of a sprite; none draws nothing. Only the sprite name is a
    // field, so a copy of the object shows the sprite, not a texture set here.
    void SetTexture(std::shared_ptr<Texture> texture);

    [[nodiscard]] const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }
    [[nodiscard]] glm::vec2 Size() const { return m_Size; }
    void SetSize(glm::vec2 size) { m_Size = size; }
    [[nodiscard]] bool Billboard() const { return m_Billboard; }
    void SetBillboard(bool billboard) { m_Billboard = billboard; }
    // The material it draws with; null while it has nothing to show.
    [[nodiscard]] const Material* CurrentMaterial() const { return m_Material.get(); }

private:
    void Resolve();

    std::string m_Sprite;
    glm::vec4 m_Color{1.0f};
    glm::vec2 m_Size{1.0f};
    bool m_Billboard = false;

    std::shared_ptr<const Material> m_Material;  // shared by every renderer showing the same picture
    std::string m_ResolvedSprite;                // the name m_Material was looked up for
    bool m_Resolved = false;
};

}  // namespace engine
