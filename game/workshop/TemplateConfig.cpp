/*
 * Exposes the template list as one declared field and reads it back two ways, by name through
 * TemplateLookup or by checked index.
 */
#include "game/workshop/TemplateConfig.h"

#include "engine/scene/FieldList.h"
#include "game/data/TemplateLookup.h"

namespace Tallowgate {

void TemplateConfig::DeclareFields(engine::FieldList<TemplateConfig>& f)
{
    f.Add("m_Templates", &TemplateConfig::m_Templates);
}

const engine::Template* TemplateConfig::GetTemplate(std::string_view name) const
{
    return TemplateLookup::FindByName(m_Templates, name);
}

const engine::Template* TemplateConfig::GetTemplate(int index) const
{
    // With three entries, 2 is found; -1 and 3 give null.
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return m_Templates[static_cast<std::size_t>(index)].ptr;
}

}  // namespace Tallowgate
