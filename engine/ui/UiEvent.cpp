/*
 * Stores callbacks under ids that count up, so removing an id twice does nothing the second time.
 */
#include "engine/ui/UiEvent.h"

#include <algorithm>

namespace engine::ui {

std::size_t UiEvent::AddListener(Listener listener)
{
    const std::size_t id = m_NextId++;
    m_Listeners.push_back({id, std::move(listener)});
    return id;
}

void UiEvent::RemoveListener(std::size_t id)
{
    std::erase_if(m_Listeners, [id](const Entry& entry) { return entry.Id == id; });
}

void UiEvent::Invoke()
{
    const std::vector<Entry> calling = m_Listeners;  // a listener may change the list
    for (const Entry& entry : calling) {
        // Calling an empty std::function would throw, so such entries are passed over.
        if (entry.Call) {
            entry.Call();
        }
    }
}

}  // namespace engine::ui
