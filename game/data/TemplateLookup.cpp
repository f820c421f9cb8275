/*
 * Searches a template list in order, testing each reference before reading its name so that an
 * empty slot is never dereferenced.
 */
#include "game/data/TemplateLookup.h"

#include "engine/scene/Content.h"

namespace Tallowgate {

const engine::Template* TemplateLookup::FindByName(const std::vector<engine::TemplateRef>& templates,
                                                   std::string_view name)
{
    for (const engine::TemplateRef& ref : templates) {
        if (ref && ref->name == name) {
            return ref.ptr;
        }
    }
    return nullptr;
}

}  // namespace Tallowgate
