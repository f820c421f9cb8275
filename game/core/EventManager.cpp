/*
 * Keeps one subscriber list per event type, appending on Add and marking instead of erasing while
 * a Broadcast walks that list, so the walk's indices keep pointing at the same entries.
 */
#include "game/core/EventManager.h"

#include <algorithm>

namespace Tallowgate {

EventManager& EventManager::Instance()
{
    static EventManager bus;
    return bus;
}

void EventManager::Add(std::type_index type, Entry entry)
{
    m_Subscribers[type].entries.push_back(entry);  // a list once made stays, even when empty
}

void EventManager::Remove(std::type_index type, const void* identity)
{
    List* list = Find(type);
    if (!list) {
        return;
    }
    auto& entries = list->entries;
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return !e.removed && e.identity == identity; });
    if (it == entries.end()) {
        return;
    }
    if (list->delivering > 0) {
        it->removed = true;  // erased once the delivery is over
        list->hasRemoved = true;
    } else {
        entries.erase(it);
    }
}

EventManager::List* EventManager::Find(std::type_index type)
{
    const auto it = m_Subscribers.find(type);
    return it == m_Subscribers.end() ? nullptr : &it->second;
}

void EventManager::EndDelivery(List& list)
{
    // Broadcasts of one type can nest: with two running, the inner end takes the count from 2 to 1
    // and erases nothing, and the outer end reaches 0 and sweeps the marked entries.
    if (--list.delivering == 0 && list.hasRemoved) {
        std::erase_if(list.entries, [](const Entry& e) { return e.removed; });
        list.hasRemoved = false;
    }
}

}  // namespace Tallowgate
