/*
 * Keeps the process-wide list of component types, searched from front to back by name or by type.
 * Add lets neither a name nor a type in twice, so both searches have at most one match.
 */
#include "engine/scene/ComponentRegistry.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

ComponentRegistry& ComponentRegistry::Instance()
{
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(Entry entry)
{
    for (const Entry& e : m_Entries) {
        if (e.name == entry.name || e.type == entry.type) {
            // The same name with the same type is a silent repeat; if just one of them matches,
            // the clash is logged and the first registration stays.
            if (e.name != entry.name || e.type != entry.type) {
                spdlog::error("ComponentRegistry: \"{}\" clashes with the registered \"{}\"", entry.name, e.name);
            }
            return;
        }
    }
    m_Entries.push_back(std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const
{
    const auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.name == name; });
    // Points into the vector, so a later Add that makes it grow leaves this pointer dangling.
    return it == m_Entries.end() ? nullptr : &*it;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) const
{
    const auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.type == type; });
    return it == m_Entries.end() ? nullptr : &*it;
}

}  // namespace engine
