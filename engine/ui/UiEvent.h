// A list of callbacks with no arguments, such as a button's click. Listeners added or removed
// while it is being invoked take effect from the next invocation.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine::ui {

class UiEvent {
public:
    using Listener = std::function<void()>;

    // Adds a listener; the returned id removes it again.
    std::size_t AddListener(Listener listener);
    void RemoveListener(std::size_t id);
    void RemoveAllListeners() { m_Listeners.clear(); }
    [[nodiscard]] std::size_t ListenerCount() const { return m_Listeners.size(); }
    // Calls every listener in the order they were added.
    void Invoke();

private:
    struct Entry {
        std::size_t Id;
        Listener Call;
    };
    std::vector<Entry> m_Listeners;
    std::size_t m_NextId = 1;
};

}  // namespace engine::ui
