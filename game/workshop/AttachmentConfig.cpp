/*
 * Turns a slot's place number, counted from 1, into its attachment model, with the default model
 * as the fallback.
 */
#include "game/workshop/AttachmentConfig.h"

#include "engine/scene/FieldList.h"

namespace Tallowgate {

void AttachmentConfig::DeclareFields(engine::FieldList<AttachmentConfig>& f)
{
    f.Add("m_Templates", &AttachmentConfig::m_Templates).Add("m_DefaultTemplate", &AttachmentConfig::m_DefaultTemplate);
}

const engine::Template* AttachmentConfig::GetTemplate(int index) const
{
    // With three templates, place 3 reads element 2; place 4 or an unset entry gives the default.
    const int i = index - 1;
    if (i >= 0 && i < TemplateCount() && m_Templates[static_cast<std::size_t>(i)]) {
        return m_Templates[static_cast<std::size_t>(i)].ptr;
    }
    return m_DefaultTemplate.ptr;
}

}  // namespace Tallowgate
