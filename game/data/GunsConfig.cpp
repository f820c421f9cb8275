/*
 * Finds gun templates, preview templates and icon sprites by name in three separate lists, which
 * DeclareFields ties to the asset's field names. Each getter searches only its own list, so a gun
 * can have a template and still get null for its preview or icon.
 */
#include "game/data/GunsConfig.h"

#include "engine/scene/FieldList.h"
#include "game/data/SpriteLookup.h"
#include "game/data/TemplateLookup.h"

namespace Tallowgate {

void GunsConfig::DeclareFields(engine::FieldList<GunsConfig>& f)
{
    f.Add("m_Templates", &GunsConfig::m_Templates)
        .Add("m_GunPreviewTemplates", &GunsConfig::m_GunPreviewTemplates)
        .Add("m_IconSprites", &GunsConfig::m_IconSprites);
}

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
