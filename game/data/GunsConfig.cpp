#include "game/data/GunsConfig.h"

#include "game/data/SpriteLookup.h"
#include "game/data/TemplateLookup.h"

namespace Tallowgate {

const engine::Template* GunsConfig::GetTemplate(std::string_view name) const
{
    return TemplateLookup::FindByName(m_Templates, name);
}

const engine::Template* GunsConfig::GetGunPreviewTemplate(std::string_view name) const
{
    return TemplateLookup::FindByName(m_GunPreviewTemplates, name);
}

std::shared_ptr<const engine::Sprite> GunsConfig::GetIconSprite(engine::SpriteLibrary& library, std::string_view name) const
{
    return SpriteLookup::FindByName(library, m_IconSprites, name);
}

}  // namespace Tallowgate
