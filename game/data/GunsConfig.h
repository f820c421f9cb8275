// The gun configuration asset: the object templates of the guns and of their prize
// previews, found by the names the gun table gives.
#pragma once

#include "engine/scene/FieldListFwd.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteLibrary.h"

#include <memory>
#include <string>

#include <string_view>
#include <vector>

namespace Tallowgate {

class GunsConfig {
public:
    static constexpr std::string_view k_TypeName = "GunsConfig";

    static void DeclareFields(engine::FieldList<GunsConfig>& f);

    // The first gun template named exactly `name` (case and spaces count), or null.
    [[nodiscard]] const engine::Template* GetTemplate(std::string_view name) const;
    // The first preview template named exactly `name`, or null.
    [[nodiscard]] const engine::Template* GetGunPreviewTemplate(std::string_view name) const;
    // The icon sprite named exactly `name`, or null.
    [[nodiscard]] std::shared_ptr<const engine::Sprite> GetIconSprite(engine::SpriteLibrary& library,
                                                                       std::string_view name) const;
    // The sprite paths of the icons, as listed.
    [[nodiscard]] const std::vector<std::string>& IconSprites() const { return m_IconSprites; }
    // The number of gun templates.
    [[nodiscard]] int TotalCount() const { return static_cast<int>(m_Templates.size()); }

private:
    std::vector<engine::TemplateRef> m_Templates;
    std::vector<engine::TemplateRef> m_GunPreviewTemplates;
    std::vector<std::string> m_IconSprites;  // sprite library paths, e.g. "icons/Pistol"
};

}  // namespace Tallowgate
