/*
 * Finds a crate's template or sprite by name, handing the configuration's own lists to the lookup
 * helpers, plus the caller's library for sprites.
 */
#include "game/data/CratesConfig.h"

#include "game/data/SpriteLookup.h"
#include "game/data/TemplateLookup.h"

namespace Tallowgate {

const engine::Template* CratesConfig::GetTemplate(std::string_view name) const
{
    return TemplateLookup::FindByName(m_Templates, name);
}

std::shared_ptr<const engine::Sprite> CratesConfig::GetCrateSprite(engine::SpriteLibrary& library, std::string_view name) const
{
    return SpriteLookup::FindByName(library, m_CrateSprites, name);
}

}  // namespace Tallowgate
