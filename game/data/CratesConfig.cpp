#include "game/data/CratesConfig.h"

#include "game/data/TemplateLookup.h"

namespace Tallowgate {

const engine::Template* CratesConfig::GetTemplate(std::string_view name) const
{
    return TemplateLookup::FindByName(m_Templates, name);
}

}  // namespace Tallowgate
