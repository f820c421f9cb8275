/*
 * Keeps services in a flat list with one entry per type, searched from the front by both Lookup
 * and Store; the list order is the order of first creation, which the destructor undoes from the
 * back.
 */
#include "engine/scene/ServiceRegistry.h"

#include <algorithm>

namespace engine {

ServiceRegistry::~ServiceRegistry()
{
    // Newest first: a service may lean on one made before it.
    while (!m_Entries.empty()) {
        m_Entries.pop_back();
    }
}

void* ServiceRegistry::Lookup(std::type_index type) const
{
    const auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [type](const Entry& e) { return e.type == type; });
    return it == m_Entries.end() ? nullptr : it->service.get();
}

void ServiceRegistry::Store(std::type_index type, std::shared_ptr<void> service)
{
    const auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [type](const Entry& e) { return e.type == type; });
    if (it != m_Entries.end()) {
        // The entry keeps its slot, so a replacement is destroyed when the first one would have
        // been.
        it->service = std::move(service);
        return;
    }
    m_Entries.push_back({type, std::move(service)});
}

}  // namespace engine
