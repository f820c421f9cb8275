#include "game/data/GunsConfig.h"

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

}  // namespace Tallowgate
