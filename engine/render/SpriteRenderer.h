// Draws a sprite of the sprite library (or any texture) on a quad in the world: the coin of
// a money pickup, an icon over a gate. Unlit and see-through, tinted by its colour, of a size
// in world units, facing along its object or turned to the main camera (billboard). Sprite
// renderers showing the same sprite share one material and so draw as one batch. Like a UI
// image it may show only part of the sprite by a fill amount (a gate's icon filling with
// hits): horizontal, vertical or radial, from an origin (see FillQuad.h). A partly filled
// sprite keeps the shared material but draws its own piece of the quad, so it is a batch of
// its own; whole ones batch together as before.
// {"type": "SpriteRenderer", "m_Sprite": "icons/Coin", "m_Size": [0.6, 0.6], "m_Billboard": true,
//  "m_FillMethod": "Radial360", "m_FillAmount": 0.25, "m_FillOrigin": 2, "m_FillClockwise": true}
#pragma once

#include "engine/render/RenderScene.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/render/FillMethod.h"

#include <memory>
#include <string>

namespace engine {

namespace ui {
struct Sprite;
}

class SpriteRenderer final : public Component, public RenderScene::Source {
public:
    static void DeclareFields(FieldList<SpriteRenderer>& f);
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
    void SetSprite(std::string_view name);
    // Shows a whole texture instead of a sprite; none draws nothing. Only the sprite name is a
    // field, so a copy of the object shows the sprite, not a texture set here.
    void SetTexture(std::shared_ptr<Texture> texture);

    [[nodiscard]] const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }
    [[nodiscard]] glm::vec2 Size() const { return m_Size; }
    void SetSize(glm::vec2 size) { m_Size = size; }
    [[nodiscard]] bool Billboard() const { return m_Billboard; }
    void SetBillboard(bool billboard) { m_Billboard = billboard; }
    // --- fill ---
    [[nodiscard]] engine::FillMethod FillMethod() const { return m_FillMethod; }
    void SetFillMethod(engine::FillMethod method);
    [[nodiscard]] float FillAmount() const { return m_FillAmount; }
    // Clamped to 0..1; 0 draws nothing.
    void SetFillAmount(float amount);
    [[nodiscard]] int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin);
    [[nodiscard]] bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool clockwise);
    // The piece of the unit quad it draws on: the unit quad itself when whole, its own
    // filled piece when partly filled, null when filled to 0.
    [[nodiscard]] const Mesh* CurrentShape() const;

    // The material it draws with; null while it has nothing to show.
    [[nodiscard]] const Material* CurrentMaterial() const { return m_Material.get(); }

private:
    void Resolve();
    // Brings the filled piece up to date with the fill fields.
    void RebuildFill();
    [[nodiscard]] bool IsWhole() const;

    std::string m_Sprite;
    glm::vec4 m_Color{1.0f};
    glm::vec2 m_Size{1.0f};
    bool m_Billboard = false;
    engine::FillMethod m_FillMethod = engine::FillMethod::None;
    float m_FillAmount = 1.0f;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;

    std::shared_ptr<const Material> m_Material;  // shared by every renderer showing the same picture
    bool m_Resolved = false;  // m_Material was looked up for m_Sprite (fields are set before OnEnable)
    std::unique_ptr<Mesh> m_FillShape;  // the filled piece, made on the first partial fill
};

}  // namespace engine
